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

class TMivoDatabase;

// The dictionary limit on this connection: kDictionaryLimit, or fewer when the
// SQLite library allows fewer attached databases (Debian's SQLCipher allows 10),
// keeping two places for the user files Vocabulary and Learned.
int DictionaryLimit(const TMivoDatabase& db);

// The dictionary list: the visible dictionaries in catalogue order, at most
// kDictionaryLimit. Every loop over all dictionaries walks it.
TDictTotal& DictionaryList();

} // namespace mivo
