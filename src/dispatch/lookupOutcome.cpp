/*
 * Parses the one-time "word|dictionary" input and decides when a typed word shows above its base
 * form's entry.
 */
#include "dispatch/lookupOutcome.h"

#include <QStringList>

namespace mivo {

std::optional<DictionaryChoice> SplitDictionaryChoice(const QString& text)
{
    const QStringList parts = text.split(u'|');
    if (parts.size() != 2 || parts.at(1).trimmed().isEmpty())
        return std::nullopt;
    return DictionaryChoice{parts.at(0).trimmed(), parts.at(1).trimmed()};
}

QString LookupOutcome::originalWord() const
{
    if (isList() || baseForm.isEmpty() || baseForm == word)
        return QString();
    // Titles compare case-insensitively, so a title "House" matches the base form "house".
    return entry.title.toLower() == baseForm.toLower() ? word : QString();
}

} // namespace mivo
