#pragma once

#include "render/multiWordPage.h"
#include "store/historiesDatabase.h"
#include "store/nodeRec.h"

#include <QChar>
#include <QString>

#include <optional>

namespace mivo {

// What a lookup asks for. Windows fill one in from their own state and hand
// it to the lookup controller; nobody reads another window's widgets for it.
// Who asks, which decides where a miss ends and whether anything shows.
enum class LookupTrigger
{
    Typed,    // the input box, a link, a menu: every fallback page, shown
    Quick,    // a quick-lookup gesture: a phrase or a word found nowhere ends silently
    Terminal, // mivo-cli lookup: like Quick, for one entry printed
    Hidden,   // the caller wants the outcome only: nothing shows, no machine translation
};

// The history row of a lookup that found something.
enum class HistoryMode
{
    Record, // written before Lookup returns
    Defer,  // due in the outcome; the caller writes it (LookupController::
            // RecordHistory) once the page is on its way to the browser
    Skip,   // never written
};

struct LookupRequest
{
    QString text{};       // as typed or selected; normalised by the lookup
    QString dictionary{}; // "Auto" or a catalogue name; empty: the selected dictionary
    bool fullText = false;
    LookupTrigger trigger = LookupTrigger::Typed;
    HistoryMode history = HistoryMode::Record;

    // A miss ends without a list, not-found or phrase page.
    bool endsSilently() const
    {
        return trigger == LookupTrigger::Quick || trigger == LookupTrigger::Terminal;
    }
    bool shows() const { return trigger != LookupTrigger::Hidden; }
};

// "word|dictionary" in the input box: look word up in that dictionary, this
// time only. Set when the text splits on "|" into exactly two parts and the
// second is not blank; both parts trimmed.
struct DictionaryChoice
{
    QString word;
    QString dictionary;
};
std::optional<DictionaryChoice> SplitDictionaryChoice(const QString& text);

enum class OutcomeKind
{
    Nothing,    // empty input, or a quick command that found nothing
    WebAddress, // a directive: open `address` in the default browser
    EntryPage,  // show `entry` in the definition window
    ListPage,   // show `entry`, a list of hits or near matches
    Phrase,     // no dictionary holds the phrase `word`: translation or the multi-word page
};

// The plain value a lookup returns; windows act on it.
struct LookupOutcome
{
    OutcomeKind kind = OutcomeKind::Nothing;
    QString word{};    // the normalised input (without a ":v"/":n" directive)
    QString boxText{}; // what the input box holds afterwards
    QString address{}; // WebAddress: the page to open
    QChar directive{}; // WebAddress: the directive letter (t g b d m)
    // EntryPage/ListPage: the entry or list to show. Phrase: the not-found
    // page, for a front end that neither translates nor shows the multi-word page.
    TNodeRec entry{};
    QString resultDictionary{};  // dictionary that answered; "Auto" after a full-text search
    QString searchedWord{};      // the word shown above list results
    QString baseForm{};          // the base form tried, when one was computed
    bool fullText = false;       // the lookup ran as a full-text search
    bool show = false;           // EntryPage/ListPage: the definition window shows it now
    bool translateFirst = false; // Phrase: the settings ask for machine translation first
    UnknownWords phraseWords{};  // Phrase: the words of the multi-word page
    THistoryRec history{};       // the history row of this lookup (written when historyId > 0)
    qint64 historyId = 0;
    bool historyPending = false; // HistoryMode::Defer: the row is due (RecordHistory)
    Notices notices{};           // what the stores had to tell (the history file)

    bool isList() const { return kind == OutcomeKind::ListPage; }
    // The typed word when the entry shown is its base form's ("houses" above
    // the entry for "house"); empty otherwise.
    QString originalWord() const;
};

} // namespace mivo
