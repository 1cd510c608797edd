#pragma once

#include <QChar>
#include <QString>

// The commands result pages send to the program through external.ShowURL(...).
// Page builders write them with FormatPageCommand, the definition window reads
// them with ParsePageCommand; the strings themselves are written nowhere else.
//
// Word commands: "word|dictionary" and a load suffix: "-" from memory, "+" keep
// the window's load choice (grammar units), none through the page file.
// "grammar.html" asks for the list of grammar units.
// Keyword commands: a keyword ("mivo_play", "mivo_my_voc", ...), for some kinds
// followed by "|" and a word (the table in pageCommand.cpp).
//
// Apostrophes: keyword arguments carry them as "xxx-xxx" (mivo_3000 as they
// are); word commands as they are, or as kApostropheMarker ("11011980") where
// the builder asks for it (dictionary tabs, proposal lists). Parsing undoes the
// encoding, so a word holding the literal text of a marker comes back with an
// apostrophe in its place.
namespace mivo {

// Stands for an apostrophe inside the JavaScript strings of page commands.
inline constexpr QStringView kApostropheMarker = u"11011980";

QString EscapeApostrophes(const QString& text);
QString UnescapeApostrophes(const QString& text);

enum class PageCommandKind
{
    Unknown, // not in the vocabulary, or holding a keyword somewhere else
    Word,
    HistoryLearned,   // word^: the word's history rows become learned
    CommonLearned,    // !word: learned as a core-vocabulary word (two characters or more)
    GrammarList,      // grammar.html: the list of grammar units
    Play,             // mivo_play|word
    Stop,             // mivo_stop
    PlayAll,          // mivo_play_all
    StopAll,          // mivo_stop_all
    OriginalWordPlay, // mivo_originalword_play|word
    OriginalWordStop, // mivo_originalword_stop
    Learned,          // mivo_learned|word
    RemoveLearned,    // mivo_removelearned|word
    AllLearned,       // mivo_all_learned
    Pravo,            // mivo_pravo|word
    EditPravo,        // mivo_edit_pravo
    SyncPravo,        // mivo_sync_pravo
    MyVocabulary,     // mivo_my_voc
    CoreVocabulary,   // mivo_3000|headword
    Excel,            // mivo_excel
    PlayResource,     // mivo_play_resource|dictionary/resource: a sound of a dictionary
};

// The suffix of a word command.
enum class WordLoad
{
    ThroughFile, // no suffix
    FromMemory,  // "-"
    KeepChoice,  // "+"
};

// How a word command writes apostrophes.
enum class WordApostrophes
{
    AsTheyAre,
    Marker, // kApostropheMarker
};

struct PageCommand
{
    PageCommandKind kind = PageCommandKind::Unknown;
    // The word of a word command, the argument of a keyword command.
    QString word;
    // Word commands only.
    QString dictionary;
    WordLoad load = WordLoad::ThroughFile;

    bool operator==(const PageCommand&) const = default;
};

PageCommand WordCommand(const QString& word, const QString& dictionary, WordLoad load);
PageCommand KeywordCommand(PageCommandKind kind, const QString& argument = QString());
// HistoryLearned or CommonLearned for word.
PageCommand LearnedMarkCommand(PageCommandKind kind, const QString& word);

// The command string; empty for Unknown. Keyword kinds that take a word always
// write the "|", also for an empty word; the others write it only for a
// non-empty argument. apostrophes applies to word commands only.
QString FormatPageCommand(const PageCommand& command,
                          WordApostrophes apostrophes = WordApostrophes::AsTheyAre);

// "|dictionary" and the suffix: what a page script appends to a word it finds
// itself (the double-click lookup).
QString WordCommandTail(const QString& dictionary, WordLoad load);

// The keyword of a keyword kind; empty for Word and Unknown.
QString PageCommandKeyword(PageCommandKind kind);

// Reads a command as the page sent it:
// - "keyword" or "keyword|argument" is that keyword's kind (the argument is
//   everything after the first "|", apostrophes decoded);
// - any other text that holds a keyword is Unknown, never a word;
// - otherwise, after kApostropheMarker becomes an apostrophe, text that cuts
//   into exactly two pieces at "|" (one trailing "|" ignored) is a word
//   command: the word trimmed, the dictionary as sent less its suffix. The word
//   or the dictionary may come out empty;
// - everything else is Unknown.
// A word holding "|" cannot be sent in a word command: its command reads as
// Unknown.
PageCommand ParsePageCommand(const QString& command);

// The call a page makes, for an event attribute (onclick) quoted with
// attributeQuote: external.ShowURL with the command as a JavaScript string in
// the other quote, escaped for both (ScriptInAttribute).
QString ShowUrlInAttribute(const QString& command, QChar attributeQuote);

// The same for a javascript: address in href (ScriptInHref).
QString ShowUrlInHref(const QString& command, QChar attributeQuote);

} // namespace mivo
