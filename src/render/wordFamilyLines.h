#pragma once

#include "store/wordForms.h"

#include <QString>

namespace mivo {

// The word family column of an entry page: "n: ", "adj: ", "v: ", "adv: " in
// bold before each form the family has, one line each; empty for none.
QString WordFamilyLines(const WordFamilyRow& family);

} // namespace mivo
