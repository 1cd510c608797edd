#pragma once

#include "config/dictionaryNames.h"
#include "net/vendorService.h"

#include <QString>
#include <QStringList>

#include <functional>

// "Look up all": the words of a passage the user does not know yet, and the page
// that lists them (or all learned words, on the vocabulary page) with their
// phonetics, sound, drill and learned buttons and a short summary each.
namespace mivo {

class TNodesDatabase;

// The dictionary the page looks words up in: the selection, "AVA" for "Auto".
QString MultiWordDictionary(const QString& selection);

// The id of a word's block on the page, used to hide it: the normalised word
// without spaces and apostrophes.
QString MultiWordElementId(const QString& word);

struct UnknownWords
{
    QStringList words{}; // not learned yet, in alphabetical order, each once
    QString passage{};   // the accepted words, each in double quotes, joined by ", "
    bool ran = false;    // false: the passage was empty (or a lone quote) and nothing changed
    // Words of the passage the dictionary holds, learned or not. None: the
    // passage is not English (or no word of it is known), and a page saying
    // every word is learned would be wrong.
    qsizetype known = 0;
};

// Splits passage into words (commas, spaces and control characters separate
// them; a double-quoted run is one word), keeps each word once (ignoring case)
// in alphabetical order, replaces a word missing from the dictionary by its base
// form when that is there, drops one-letter words, numbers and words learned in
// the dictionary.
UnknownWords CollectUnknownWords(TNodesDatabase& db, const QString& passage,
                                 const QString& selection);

struct MultiWordPageOptions
{
    QString selection = kAuto; // the main window's dictionary choice
    int learnedTotal = 0;
    bool vocabularyPage = false; // the list is the learned words
    bool readAllRunning = false; // the read-all timer ran at the last start or stop
    QString passage{};           // accepted words, shown when the list is empty
    QString themeFolder{};
    VendorService vendor{QString(), QString()};
    // Whether a word is already in the drill program; none when not set.
    std::function<bool(const QString&)> inDrillProgram{};
};

// The page for list: header with the count, read-all icons and links, then one
// block per word (element id MultiWordElementId) ending with its summary.
QString BuildMultiWordPage(TNodesDatabase& db, const QStringList& list,
                           const MultiWordPageOptions& options);

} // namespace mivo
