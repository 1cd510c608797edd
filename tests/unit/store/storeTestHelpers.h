#pragma once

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

} // namespace mivo::test
