#pragma once

#include <QList>
#include <QString>

namespace mivo {

// One dictionary entry as a reader hands it over, before it becomes a body.
// Either structured (groups) or a ready definition (html, else plainText).

struct ImportExample
{
    QString sentence;
    QString translation; // may be empty
};

struct ImportMeaning
{
    QString text; // may be empty when the meaning only gathers examples
    QList<ImportExample> examples;
};

struct ImportGroup
{
    QString partOfSpeech; // empty: meanings without a part-of-speech heading
    QList<ImportMeaning> meanings;
};

struct ImportEntry
{
    QString headword;
    QString phonetic;
    QList<ImportGroup> groups;
    QString html;      // a definition that already is HTML (sanitised before storing)
    QString plainText; // a plain-text definition (escaped before storing)
    QString redirect;  // the headword this one stands for (MDict @@@LINK=)

    void clear() { *this = ImportEntry(); }
    bool hasDefinition() const
    {
        // A heading alone can carry the definition ("* trạng ngữ by; because of").
        for (const ImportGroup& g : groups) {
            if (!g.meanings.isEmpty() || !g.partOfSpeech.trimmed().isEmpty())
                return true;
        }
        return !html.trimmed().isEmpty() || !plainText.trimmed().isEmpty() ||
               !redirect.trimmed().isEmpty();
    }
};

} // namespace mivo
