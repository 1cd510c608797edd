#pragma once

#include <QList>
#include <QString>

namespace mivo::english {

// One line of Buchmeier's Wiktionary extraction:
//   headword {pos} (sense gloss) :: translation[, translation...]
struct WiktionaryGloss
{
    QString headword;
    QString pos;          // "n", "v", "adj", ...
    QString sense;        // English sense hint, without its outer parentheses; may be empty
    QString translations; // cleaned Vietnamese text
};

// false for comments ('#'), blank and malformed lines.
bool ParseWiktionaryLine(const QString& line, WiktionaryGloss& out);

// Removes gender/number tags ("{f}"), link brackets ("[http:...]") and
// doubled blanks from a translation list.
QString CleanTranslations(const QString& text);

// All glosses of one headword, in file order.
struct WiktionaryEntry
{
    QString headword;
    QList<WiktionaryGloss> glosses;
};

// Reads the UTF-8 gloss list; one entry per distinct headword (case-sensitive)
// in order of first appearance. Throws std::runtime_error when unreadable.
QList<WiktionaryEntry> ReadWiktionary(const QString& path);

// Vietnamese part-of-speech label of a Wiktionary tag ("n" -> "danh từ").
QString PartOfSpeechLabel(const QString& pos);

} // namespace mivo::english
