#pragma once

#include <QList>
#include <QString>

namespace mivo {

// Catalogue row of table dicts in the main store.
struct TDictRec
{
    qint16 did = 0;
    QString name;
    bool built_in = false;
    qint32 num = 0;
    bool visible = false;
};

using TDictTotal = QList<TDictRec>;

// Most dictionaries the program uses at once.
inline constexpr int kDictionaryLimit = 62;

// The dictionary list: the visible dictionaries in catalogue order, at most
// kDictionaryLimit. Every loop over all dictionaries walks it.
TDictTotal& DictionaryList();

} // namespace mivo
