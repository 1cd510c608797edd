// How much of everyday English an Auto lookup answers in Vietnamese, on a
// ready program folder (a copy of its dic/ in a temporary folder, so the
// history stays as it is):
//   mivo_bench_ava --program-dir build/app [--wordnet /usr/share/wordnet]
// Prints: the share of the core vocabulary (Vocabulary.dat) and of WordNet's
// 6,000 most frequent lemmas (cntlist.rev) whose Auto lookup shows an entry
// whose meanings or example translations hold Vietnamese text, the words that do not, the meaning
// lines of "house", the time of an exact Auto lookup and the size of AVA.dic.

#include "config/dictionaryNames.h"
#include "config/programFolder.h"
#include "dispatch/lookupController.h"
#include "dispatch/noticeText.h"
#include "render/bodyMarkup.h"
#include "store/lookup.h"
#include "store/mivoDatabase.h"
#include "store/stores.h"
#include "text/textHelpers.h"
#include "wordNet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

// What opening the stores reported, for whoever runs the benchmark.
bool opened(const OpenReport& report)
{
    for (const Notice& notice : report.notices)
        std::fprintf(stderr, "%s\n", qPrintable(NoticeText(notice)));
    return report.ok;
}

void print(const QString& text)
{
    std::fputs(qPrintable(text), stdout);
    std::fputc('\n', stdout);
}

// Letters only Vietnamese writes (tone marks and ă â đ ê ô ơ ư).
bool holdsVietnamese(const QString& text)
{
    static const QString letters =
        u"ăâđêôơưàáảãạằắẳẵặầấẩẫậèéẻẽẹềếểễệìíỉĩịòóỏõọồốổỗộờớởỡợùúủũụừứửữựỳýỷỹỵ"_s;
    for (QChar c : text) {
        if (letters.contains(c.toLower()))
            return true;
    }
    return false;
}

bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        if (!QFile::copy(f.canonicalFilePath(), to + u'/' + f.fileName()))
            return false;
    }
    return true;
}

QStringList coreVocabulary(const QString& dicFolder, const QString& key)
{
    TMivoDatabase db;
    db.setFileName(dicFolder + u"/Vocabulary.dat"_s);
    db.setKey(key);
    db.Open();
    QStringList words;
    Statement st = db.Prepare(u"SELECT title FROM commons ORDER BY id"_s);
    while (st.step() == StepResult::Row)
        words.append(st.columnText(0));
    return words;
}

// How a learner types a lemma: as WordNet writes a name ("England", "New
// York"), in lower case a word that is also a verb, adjective or adverb ("be",
// whose first noun sense is the element "Be").
QString shownForm(const english::WordNet& wn, const QString& key)
{
    using english::WordClass;
    for (WordClass wc : {WordClass::Verb, WordClass::Adjective, WordClass::Adverb}) {
        if (!wn.senses(key, wc).isEmpty())
            return english::DisplayWord(key);
    }
    return english::DisplayWord(wn.writtenForm(key));
}

// WordNet's lemmas by the sum of their senses' tag counts, most frequent
// first, as WordNet writes them ("England", "New York").
QStringList frequentLemmas(const QString& wordnet, int count)
{
    english::WordNet wn;
    wn.load(wordnet);
    QFile file(wordnet + u"/cntlist.rev"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, int> tags;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
        if (fields.size() < 3)
            continue;
        const QByteArray& key = fields.at(0);
        const qsizetype percent = key.indexOf('%');
        if (percent <= 0)
            continue;
        tags[QString::fromUtf8(key.left(percent))] += fields.at(2).toInt();
    }
    QList<std::pair<int, QString>> ranked;
    for (auto it = tags.cbegin(); it != tags.cend(); ++it)
        ranked.append({it.value(), it.key()});
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QStringList out;
    for (qsizetype i = 0; i < ranked.size() && i < count; ++i)
        out.append(shownForm(wn, ranked.at(i).second));
    return out;
}

// The meanings and example translations of a body, without the group labels
// (Anh Anh's English definitions sit under Vietnamese part-of-speech labels).
QString meaningText(const QString& body)
{
    const std::optional<QList<BodyGroup>> groups = ReadBody(body);
    if (!groups)
        return StripTags(body);
    QString text;
    for (const BodyGroup& g : *groups) {
        for (const BodyMeaning& m : g.meanings) {
            text += m.text + u'\n';
            for (const BodyExample& e : m.examples)
                text += e.translation + u'\n';
        }
    }
    return text;
}

struct Coverage
{
    int total = 0;
    int vietnamese = 0;
    QStringList missed;
};

Coverage cover(LookupController& controller, const QStringList& words)
{
    Coverage c;
    for (const QString& w : words) {
        LookupOutcome o = controller.Lookup({.text = w,
                                             .dictionary = kAuto,
                                             .trigger = LookupTrigger::Hidden,
                                             .history = HistoryMode::Skip});
        ++c.total;
        const bool entry = o.kind == OutcomeKind::EntryPage && !o.entry.isEmpty();
        if (entry && holdsVietnamese(meaningText(o.entry.body)))
            ++c.vietnamese;
        else
            c.missed.append(w + (entry ? u" → "_s + o.entry.dic_name : u" → -"_s));
    }
    return c;
}

QString share(const Coverage& c)
{
    return QString::number(c.total ? 100.0 * c.vietnamese / c.total : 0.0, 'f', 2) + u"% ("_s +
           QString::number(c.vietnamese) + u" of "_s + QString::number(c.total) + u")"_s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString source;
    QString wordnet = u"/usr/share/wordnet"_s;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == u"--program-dir"_s)
            source = args.at(i + 1);
        else if (args.at(i) == u"--wordnet"_s)
            wordnet = args.at(i + 1);
    }
    if (source.isEmpty()) {
        std::fputs("usage: mivo_bench_ava --program-dir DIR [--wordnet DIR]\n", stderr);
        return 2;
    }
    QTemporaryDir work;
    const QString folder = work.path() + u'/';
    if (!copyFolder(source + u"/dic"_s, folder + u"dic"_s)) {
        std::fprintf(stderr, "cannot copy %s/dic\n", qPrintable(source));
        return 1;
    }
    QFile::copy(source + u"/Mivo.ini"_s, folder + u"Mivo.ini"_s);
    SetProgramFolder(folder);

    Stores stores;
    if (!opened(stores.OpenStores()))
        return 1;
    LookupController controller(stores);

    print(u"AVA.dic: "_s + QString::number(QFileInfo(source + u"/dic/AVA.dic"_s).size()) +
          u" bytes, "_s + stores.nodes().QueryValue(u"SELECT count(*) FROM AVA.nodes"_s) +
          u" entries"_s);

    const Coverage core =
        cover(controller, coreVocabulary(folder + u"dic"_s, stores.nodes().key()));
    print(u"core vocabulary with a Vietnamese meaning in Auto: "_s + share(core));
    const Coverage frequent = cover(controller, frequentLemmas(wordnet, 6000));
    print(u"WordNet's 6,000 most frequent lemmas with a Vietnamese meaning in Auto: "_s +
          share(frequent));
    print(u"  without (first 40): "_s + frequent.missed.mid(0, 40).join(u", "_s));
    if (qEnvironmentVariableIsSet("MIVO_BENCH_ALL_MISSES"))
        print(u"  without (all): "_s + frequent.missed.join(u", "_s));

    TNodeRec house;
    Lookup(stores.nodes(), u"house"_s, u"AVA"_s, house);
    print(u"\"house\" in AVA: "_s + QString::number(house.body.count(u"<p>"_s)) +
          u" meaning lines, "_s + QString::number(house.body.count(u"<div class=\"ex\">"_s)) +
          u" examples and idioms"_s);

    constexpr int kRounds = 5;
    constexpr int kLookups = 2000;
    QList<double> perLookup;
    for (int r = 0; r < kRounds; ++r) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kLookups; ++i) {
            TNodeRec e;
            LookupAuto(stores.nodes(), u"house"_s, e);
        }
        perLookup.append(double(t.nsecsElapsed()) / kLookups / 1e6);
    }
    std::sort(perLookup.begin(), perLookup.end());
    print(u"exact Auto lookup of \"house\": "_s +
          QString::number(perLookup.at(kRounds / 2), 'f', 4) + u" ms (median of "_s +
          QString::number(kRounds) + u" rounds of "_s + QString::number(kLookups) + u")"_s);
    return 0;
}
