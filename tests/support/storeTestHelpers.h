#pragma once

#include "store/catalogue.h"
#include "store/mivoDatabase.h"

#include <QStringList>

namespace mivo::test {

// Schema names of PRAGMA database_list, main first.
inline QStringList attachedSchemas(TMivoDatabase& db)
{
    QStringList names;
    Statement st = db.Prepare(QStringLiteral("PRAGMA database_list"));
    while (st.step() == StepResult::Row)
        names.append(st.columnText(1));
    return names;
}

// The dictionary names of a catalogue list, in its order.
inline QStringList namesOf(const TDictTotal& list)
{
    QStringList names;
    for (const TDictRec& r : list)
        names.append(r.name);
    return names;
}

} // namespace mivo::test
