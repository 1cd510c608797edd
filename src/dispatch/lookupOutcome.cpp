#include "dispatch/lookupOutcome.h"

namespace mivo {

QString LookupOutcome::originalWord() const
{
    if (isList() || baseForm.isEmpty() || baseForm == word)
        return QString();
    return entry.title.toLower() == baseForm.toLower() ? word : QString();
}

} // namespace mivo
