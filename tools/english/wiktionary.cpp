#include "wiktionary.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace mivo::english {

bool ParseWiktionaryLine(const QString& line, WiktionaryGloss& out)
{
    out = WiktionaryGloss();
    if (line.startsWith(u'#'))
        return false;
    const qsizetype separator = line.indexOf(u" :: "_s);
    if (separator <= 0)
        return false;
    const QString left = line.left(separator);
    const qsizetype brace = left.indexOf(u" {"_s);
    if (brace <= 0)
        return false;
    const qsizetype braceEnd = left.indexOf(u'}', brace);
    if (braceEnd < 0)
        return false;
    out.headword = left.left(brace).trimmed();
    out.pos = left.mid(brace + 2, braceEnd - brace - 2).trimmed();
    QString sense = left.mid(braceEnd + 1).trimmed();
    if (sense.startsWith(u'(') && sense.endsWith(u')'))
        sense = sense.mid(1, sense.size() - 2).trimmed();
    out.sense = sense;
    out.translations = CleanTranslations(line.mid(separator + 4));
    return !out.headword.isEmpty() && !out.translations.isEmpty();
}

QString CleanTranslations(const QString& text)
{
    static const QRegularExpression tags(u"\\s*\\{[a-z]{1,3}\\)?\\}"_s);
    static const QRegularExpression links(u"\\s*\\[https?:[^\\]]*\\]"_s);
    static const QRegularExpression spaceComma(u"\\s+,"_s);
    QString t = text;
    t.remove(tags);
    t.remove(links);
    t = t.simplified();
    t.replace(spaceComma, u","_s);
    while (t.endsWith(u','))
        t.chop(1);
    return t.trimmed();
}

QList<WiktionaryEntry> ReadWiktionary(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QList<WiktionaryEntry> entries;
    QHash<QString, qsizetype> position;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    WiktionaryGloss gloss;
    for (const QString& raw : lines) {
        QString line = raw;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!ParseWiktionaryLine(line, gloss))
            continue;
        auto it = position.constFind(gloss.headword);
        if (it == position.cend()) {
            it = position.insert(gloss.headword, entries.size());
            entries.append({gloss.headword, {}});
        }
        entries[*it].glosses.append(gloss);
    }
    return entries;
}

QString PartOfSpeechLabel(const QString& pos)
{
    static const QHash<QString, QString> labels = {
        {u"n"_s, u"danh từ"_s},
        {u"prop"_s, u"danh từ riêng"_s},
        {u"v"_s, u"động từ"_s},
        {u"adj"_s, u"tính từ"_s},
        {u"adv"_s, u"phó từ"_s},
        {u"phrase"_s, u"cụm từ"_s},
        {u"interj"_s, u"thán từ"_s},
        {u"prep"_s, u"giới từ"_s},
        {u"num"_s, u"số từ"_s},
        {u"pron"_s, u"đại từ"_s},
        {u"determiner"_s, u"từ hạn định"_s},
        {u"article"_s, u"mạo từ"_s},
        {u"proverb"_s, u"tục ngữ"_s},
        {u"conj"_s, u"liên từ"_s},
        {u"prefix"_s, u"tiền tố"_s},
        {u"suffix"_s, u"hậu tố"_s},
        {u"particle"_s, u"tiểu từ"_s},
        {u"contraction"_s, u"dạng rút gọn"_s},
        {u"initialism"_s, u"từ viết tắt"_s},
        {u"acronym"_s, u"từ viết tắt"_s},
        {u"abbr"_s, u"từ viết tắt"_s},
    };
    return labels.value(pos, u"khác"_s);
}

} // namespace mivo::english
