#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace mivo {

class TNodesDatabase;

// The base of an irregular English form (went → go, mice → mouse) from the
// table irregular_forms of "AVA" (WordNet's exception lists first): the first base
// listed for the form, in table order, that is a headword of "AVA". The form
// is looked up in lower case. std::nullopt when the form is not listed, when
// no listed base is a headword, and when the file has no such table (files
// built before it). Never throws.
std::optional<QString> IrregularBase(TNodesDatabase& db, const QString& form);

// Every headword of "AVA" that the form is listed as an inflection of (the
// table holds the regular inflections that are headwords themselves too:
// running → run, shoes → shoe), in table order, each once, the form itself
// (compared ignoring case) left out. Empty without the table. Never throws.
QStringList InflectionBases(TNodesDatabase& db, const QString& form);

} // namespace mivo
