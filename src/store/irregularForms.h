#pragma once

#include <QString>

#include <optional>

namespace mivo {

class TNodesDatabase;

// The base of an irregular English form (went → go, mice → mouse) from the
// table irregular_forms of "AVA" (WordNet's exception lists): the first base
// listed for the form, in table order, that is a headword of "AVA". The form
// is looked up in lower case. std::nullopt when the form is not listed, when
// no listed base is a headword, and when the file has no such table (files
// built before it). Never throws.
std::optional<QString> IrregularBase(TNodesDatabase& db, const QString& form);

} // namespace mivo
