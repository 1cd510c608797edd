/*
 * Loads a WordNet database in the wndb text format into memory and answers lookups by lemma key.
 * load clears all state and reads the data files first, because index lines are resolved through
 * m_byOffset, which only the data pass fills. During that pass each pointer's target is kept as a
 * packed (class, offset) key and patched into a synset index afterwards, since a pointer may name
 * a synset further on in the same file or in a later file. Index files then give each lemma its
 * sense lists; tag counts and exception pairs are added when their optional files exist.
 */
#include "wordNet.h"

#include <QFile>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace mivo::english {

namespace {

// The class goes in the high 32 bits so equal offsets from different data files stay distinct:
// Verb (1) with offset 100 gives 0x100000064.
quint64 offsetKey(WordClass wordClass, quint32 offset)
{
    return (quint64(wordClass) << 32) | offset;
}

// satellite is reset first so a reused output never keeps an older true. Any code outside the five
// known letters returns false, and the caller then rejects the whole line.
bool classFromCode(QByteArrayView code, WordClass& wordClass, bool& satellite)
{
    satellite = false;
    if (code == "n")
        wordClass = WordClass::Noun;
    else if (code == "v")
        wordClass = WordClass::Verb;
    else if (code == "a")
        wordClass = WordClass::Adjective;
    else if (code == "s") {
        wordClass = WordClass::Adjective;
        satellite = true;
    } else if (code == "r")
        wordClass = WordClass::Adverb;
    else
        return false;
    return true;
}

// Throwing std::runtime_error that names the path is how load reports an unreadable data or index
// file.
QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// Calls f(line) for every line of the text, without the line end.
template <typename F> void forEachLine(const QByteArray& text, F f)
{
    // Accepts both LF and CRLF endings: "a\r\nb" yields "a" then "b". A final line without a
    // newline is still delivered. A trailing newline adds no empty last line, because the loop
    // stops once start reaches the size. Empty lines in the middle come through as empty views.
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        qsizetype stop = end;
        if (stop > start && text.at(stop - 1) == '\r')
            --stop;
        f(QByteArrayView(text).sliced(start, stop - start));
        start = end + 1;
    }
}

const char* fileSuffix(WordClass wordClass)
{
    switch (wordClass) {
    case WordClass::Noun:
        return "noun";
    case WordClass::Verb:
        return "verb";
    case WordClass::Adjective:
        return "adj";
    case WordClass::Adverb:
        return "adv";
    }
    // Reached only for a value outside the four enumerators.
    return "noun";
}

} // namespace

QString LemmaKey(const QString& word)
{
    // "Ice Cream" becomes "ice_cream".
    QString key = word.toLower();
    key.replace(u' ', u'_');
    return key;
}

QString DisplayWord(const QString& word)
{
    QString shown = word;
    shown.replace(u'_', u' ');
    return shown;
}

void SplitGloss(const QString& gloss, QString& definition, QStringList& examples)
{
    // The definition is the text before the first double quote, and each quoted stretch becomes
    // one example. Text between a closing quote and the next opening quote is dropped. Tracing
    // `cold; "it is cold"; "brr` gives definition "cold" and examples "it is cold" and "brr",
    // because an unclosed quote runs to the end. Empty quotes add nothing.
    definition.clear();
    examples.clear();
    const qsizetype firstQuote = gloss.indexOf(u'"');
    QString head = firstQuote < 0 ? gloss : gloss.left(firstQuote);
    head = head.trimmed();
    // The loop removes runs of separators such as ";:". Blanks left before them are trimmed again
    // on the next line.
    while (head.endsWith(u';') || head.endsWith(u':'))
        head.chop(1);
    definition = head.trimmed();
    qsizetype pos = firstQuote;
    while (pos >= 0 && pos < gloss.size()) {
        const qsizetype close = gloss.indexOf(u'"', pos + 1);
        const QString example =
            (close < 0 ? gloss.mid(pos + 1) : gloss.mid(pos + 1, close - pos - 1)).trimmed();
        if (!example.isEmpty())
            examples.append(example);
        if (close < 0)
            break;
        pos = gloss.indexOf(u'"', close + 1);
    }
}

bool ParseDataLine(const QByteArray& line, WordClass fileClass, DataLine& out)
{
    // The output is reset so a false return leaves nothing from the previous line; load reuses one
    // DataLine for every line.
    out = DataLine();
    if (line.isEmpty() || line.startsWith(' '))
        return false;
    const qsizetype bar = line.indexOf(" | ");
    const QByteArray fields = bar < 0 ? line : line.left(bar);
    // simplified collapses runs of blanks, so the split gives no empty fields and the field
    // positions stay fixed.
    const QList<QByteArray> f = fields.simplified().split(' ');
    // offset lex_filenum ss_type w_cnt word lex_id ... p_cnt
    if (f.size() < 6)
        return false;
    bool ok = false;
    Synset& s = out.synset;
    s.offset = f.at(0).toUInt(&ok);
    // A line whose type does not match the file is rejected. Satellite lines in the adjective file
    // pass, because "s" maps to Adjective.
    if (!ok || !classFromCode(f.at(2), s.wordClass, s.satellite) || s.wordClass != fileClass)
        return false;
    // w_cnt is hexadecimal ("0a" is 10). Each word takes a word field and a lex_id field, and
    // p_cnt follows them, so 2 words need at least 4 + 4 + 1 = 9 fields.
    const int wordCount = f.at(3).toInt(&ok, 16);
    if (!ok || wordCount < 1 || f.size() < 4 + 2 * wordCount + 1)
        return false;
    for (int i = 0; i < wordCount; ++i) {
        QByteArray word = f.at(4 + 2 * i);
        // Adjective position markers: "(a)", "(p)", "(ip)".
        const qsizetype paren = word.indexOf('(');
        // Cuts only when '(' is not the first character: "galore(ip)" becomes "galore".
        if (paren > 0 && word.endsWith(')'))
            word.truncate(paren);
        s.words.append(QString::fromUtf8(word));
    }
    qsizetype i = 4 + 2 * wordCount;
    // p_cnt is decimal. Each pointer takes four fields: symbol, offset, class code and
    // source/target.
    const int pointerCount = f.at(i).toInt(&ok);
    if (!ok || f.size() < i + 1 + 4 * pointerCount)
        return false;
    ++i;
    for (int p = 0; p < pointerCount; ++p, i += 4) {
        WordPointer ptr;
        ptr.symbol = QString::fromLatin1(f.at(i));
        const quint32 target = f.at(i + 1).toUInt(&ok);
        if (!ok)
            return false;
        WordClass targetClass;
        bool satellite;
        if (!classFromCode(f.at(i + 2), targetClass, satellite))
            return false;
        const QByteArray& st = f.at(i + 3);
        if (st.size() != 4)
            return false;
        // The field is four hex digits, two for the source word and two for the target word:
        // "0102" gives source 1 and target 2, and "0000" marks a semantic pointer.
        ptr.source = quint8(st.left(2).toUInt(&ok, 16));
        ptr.targetWord = quint8(st.mid(2).toUInt(&ok, 16));
        if (!ok)
            return false;
        s.pointers.append(ptr);
        // These lists stay parallel to pointers, so entry p belongs to pointer p; load turns them
        // into synset indexes.
        out.targetOffsets.append(target);
        out.targetClasses.append(targetClass);
    }
    if (bar >= 0)
        SplitGloss(QString::fromUtf8(line.mid(bar + 3)).trimmed(), s.definition, s.examples);
    return true;
}

int WordNet::wordNumber(const Synset& synset, const QString& lemmaKey)
{
    // The case-insensitive compare lets the key "aarhus" match "Aarhus". The first matching word
    // wins.
    for (int i = 0; i < synset.words.size(); ++i) {
        if (synset.words.at(i).compare(lemmaKey, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

void WordNet::load(const QString& dir)
{
    // Clearing every container makes a second load replace the earlier data instead of merging
    // with it.
    const QString base = dir.endsWith(u'/') ? dir : dir + u'/';
    m_synsets.clear();
    m_byOffset.clear();
    m_index.clear();
    m_lemmaOrder.clear();
    m_tagCounts.clear();
    m_exceptions.clear();

    // Holds the position of one unresolved pointer (synset index and pointer index) and its packed
    // target key, for the patch pass after all data files are read.
    struct Pending
    {
        int synset;
        int pointer;
        quint64 key;
    };
    QList<Pending> pending;
    for (WordClass wc : kWordClasses) {
        const QByteArray text = readWhole(base + u"data."_s + QString::fromLatin1(fileSuffix(wc)));
        DataLine parsed;
        forEachLine(text, [&](QByteArrayView line) {
            if (!ParseDataLine(line.toByteArray(), wc, parsed))
                return;
            // This is the list size before the append, which is the index this synset is about to
            // get.
            const int index = int(m_synsets.size());
            for (int p = 0; p < parsed.targetOffsets.size(); ++p)
                pending.append(
                    {index, p, offsetKey(parsed.targetClasses.at(p), parsed.targetOffsets.at(p))});
            m_byOffset.insert(offsetKey(wc, parsed.synset.offset), index);
            m_synsets.append(std::move(parsed.synset));
        });
    }
    // Targets that match no loaded synset become -1, and the relation code skips pointers whose
    // target is below 0.
    for (const Pending& p : std::as_const(pending))
        m_synsets[p.synset].pointers[p.pointer].target = m_byOffset.value(p.key, -1);

    // Index files are read in noun, verb, adjective, adverb order, and that order decides the
    // order of m_lemmaOrder.
    for (WordClass wc : kWordClasses)
        loadIndex(base + u"index."_s + QString::fromLatin1(fileSuffix(wc)), wc);
    // Both optional files are checked with QFile::exists first, because readWhole would throw on a
    // missing file.
    if (QFile::exists(base + u"cntlist.rev"_s))
        loadCounts(base + u"cntlist.rev"_s);
    for (WordClass wc : kWordClasses) {
        const QString path = base + QString::fromLatin1(fileSuffix(wc)) + u".exc"_s;
        if (QFile::exists(path))
            loadExceptions(path, wc);
    }
}

void WordNet::loadIndex(const QString& path, WordClass wordClass)
{
    const QByteArray text = readWhole(path);
    forEachLine(text, [&](QByteArrayView view) {
        if (view.isEmpty() || view.startsWith(' '))
            return;
        // lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt offsets...
        const QList<QByteArray> f = view.toByteArray().simplified().split(' ');
        // The offsets are the last synset_cnt fields, so the variable list of pointer symbols in
        // the middle needs no parsing. With 10 fields and synset_cnt 2, the offsets are fields 8
        // and 9.
        if (f.size() < 6)
            return;
        bool ok = false;
        const int synsetCount = f.at(2).toInt(&ok);
        if (!ok || synsetCount < 1 || f.size() < synsetCount + 4)
            return;
        const QString lemma = QString::fromUtf8(f.at(0));
        QList<int> senses;
        for (qsizetype i = f.size() - synsetCount; i < f.size(); ++i) {
            const int index = m_byOffset.value(offsetKey(wordClass, f.at(i).toUInt()), -1);
            if (index >= 0)
                senses.append(index);
        }
        // Offsets with no loaded synset are dropped, and a lemma left with none is not indexed at
        // all.
        if (senses.isEmpty())
            return;
        auto it = m_index.find(lemma);
        if (it == m_index.end()) {
            it = m_index.insert(lemma, Senses());
            // A lemma is appended to the order list only the first time; a later line of the same
            // class replaces that class's list.
            m_lemmaOrder.append(lemma);
        }
        it->byClass[int(wordClass)] = senses;
    });
}

void WordNet::loadCounts(const QString& path)
{
    const QByteArray text = readWhole(path);
    forEachLine(text, [&](QByteArrayView view) {
        // sense_key sense_number tag_cnt
        const QList<QByteArray> f = view.toByteArray().split(' ');
        // Lines that do not split into exactly three single-blank fields are skipped, and so are
        // zero or unparsable counts.
        if (f.size() != 3)
            return;
        const qsizetype percent = f.at(0).indexOf('%');
        if (percent <= 0)
            return;
        bool ok = false;
        const int count = f.at(2).toInt(&ok);
        if (!ok || count <= 0)
            return;
        // The lemma is the sense key before '%', lower-cased to match LemmaKey, and counts are
        // summed over all its senses in every class: a key "Dog%..." adds to "dog".
        m_tagCounts[QString::fromUtf8(f.at(0).left(percent)).toLower()] += count;
    });
}

QList<ExceptionPair> ParseExceptionLine(QByteArrayView line, WordClass wordClass)
{
    // form base [base ...]
    const QList<QByteArray> f = line.toByteArray().simplified().split(' ');
    QList<ExceptionPair> pairs;
    // A blank line splits into one empty field, so it gives no pairs.
    if (f.size() < 2)
        return pairs;
    const QString form = QString::fromUtf8(f.at(0));
    for (qsizetype i = 1; i < f.size(); ++i)
        pairs.append({form, QString::fromUtf8(f.at(i)), wordClass});
    return pairs;
}

void WordNet::loadExceptions(const QString& path, WordClass wordClass)
{
    const QByteArray text = readWhole(path);
    forEachLine(text, [&](QByteArrayView view) {
        // Every line is passed on; malformed lines add nothing, because ParseExceptionLine returns
        // no pairs for them.
        m_exceptions.append(ParseExceptionLine(view, wordClass));
    });
}

QList<int> WordNet::senses(const QString& lemmaKey, WordClass wordClass) const
{
    const auto it = m_index.constFind(lemmaKey);
    // An unknown lemma, or a class where the lemma has no senses, gives an empty list.
    return it == m_index.cend() ? QList<int>() : it->byClass[int(wordClass)];
}

QString WordNet::writtenForm(const QString& lemmaKey) const
{
    // Searches classes in noun, verb, adjective, adverb order and senses in order, and returns the
    // first synset word equal to the key ignoring case. It falls back to the key itself.
    for (WordClass wc : kWordClasses) {
        for (int index : senses(lemmaKey, wc)) {
            const Synset& s = m_synsets.at(index);
            const int n = wordNumber(s, lemmaKey);
            if (n > 0)
                return s.words.at(n - 1);
        }
    }
    return lemmaKey;
}

} // namespace mivo::english
