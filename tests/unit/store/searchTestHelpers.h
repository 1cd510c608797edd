#pragma once

#include "fixtureBuilder.h"

#include "store/nodesDatabase.h"

#include <QStringList>

#include <memory>
#include <ostream>

// Readable failure output for Qt strings.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace mivo::test {

// The dictionary store on the fixture's main store with the named dictionaries
// attached (their files must exist).
inline std::unique_ptr<TNodesDatabase> openNodes(FixtureBuilder& fx, const QStringList& attach)
{
    auto nodes = std::make_unique<TNodesDatabase>();
    nodes->setFileName(fx.dicFolder() + QStringLiteral("mivo.dic"));
    nodes->setKey(fx.key());
    nodes->Open();
    for (const QString& name : attach)
        nodes->Attach(fx.dicFolder() + name + QStringLiteral(".dic"), name);
    return nodes;
}

} // namespace mivo::test
