#pragma once

#include "store/historyQuery.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace mivo {

class THistoriesDatabase;
class TNodesDatabase;

// The user's words as a text file a flash-card program imports (Anki: File >
// Import), or a spreadsheet opens. UTF-8 without byte order mark, one card a
// line ending in LF, four columns: word (front), meaning (back), dictionary,
// the user's note.
//
// Tab-separated (.txt, .tsv and any other name) starts with Anki's file
// headers, "#separator:Tab", "#html:false" and "#columns:" + the column
// names, so Anki maps the columns by name and takes no header as a card.
// Comma-separated (.csv) starts with one plain header row, as spreadsheets
// expect. Quoting, both kinds: a field holding the separator, a double quote,
// CR or LF, or starting with '#' (a comment line to Anki) is put in double
// quotes with its double quotes doubled (RFC 4180); other fields go as they are.
enum class ExportFormat
{
    Tab,
    Comma,
};

// Comma for a name ending in ".csv" (any case), else Tab.
ExportFormat ExportFormatFor(const QString& path);

struct VocabularyCard
{
    QString word{};
    QString meaning{};
    QString dictionary{};
    QString note{};
};

// The column names of the header, in file order.
QStringList VocabularyColumns();

// The back of a card from an entry body: the meanings (the text of each <p>
// element) joined by "; ", or for bodies without them the whole body as plain
// text, lines joined by "; "; cut to kCardBackLimit characters ending in "…".
inline constexpr int kCardBackLimit = 200;
QString CardBackText(const QString& body);

// One card per word and dictionary of the history rows matching cond, newest
// first (a word looked up ten times is one card), titles "__google__" never.
// The meaning comes from the row's dictionary, then from the base form of the
// word there, then from any dictionary in list order; empty when none holds
// it. Throws StoreError.
QList<VocabularyCard> HistoryCards(TNodesDatabase& nodes, THistoriesDatabase& histories,
                                   const THistoryCondRec& cond);
// One card per learned word and dictionary (Learned.words), newest first.
// Throws StoreError.
QList<VocabularyCard> LearnedCards(TNodesDatabase& nodes);

// The file's bytes.
QByteArray VocabularyFileText(const QList<VocabularyCard>& cards, ExportFormat format);
// Writes the file whole or not at all (a temporary file renamed into place).
// Throws StoreError with a Vietnamese message naming the file when it cannot.
void WriteVocabularyFile(const QString& path, const QList<VocabularyCard>& cards,
                         ExportFormat format);

} // namespace mivo
