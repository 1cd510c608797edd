#pragma once

#include <QString>

namespace mivo {

// The head line of an FVDP @-text entry: "@headword", "@headword /phonetic/",
// or with variants "@abdicant /'æbdikeitə/ (abdicant) /'æbdikənt/" (the
// transcription of each spelling after it in parentheses). Headword: the text
// before the first slash pair; phonetic: the one marked with the headword,
// else the first. A slash without its pair belongs to the headword
// ("@access /space trade - off model"). Returns false when no headword is left.
bool SplitFvdpHead(const QString& head, QString& headword, QString& phonetic);

} // namespace mivo
