#pragma once

#include "net/vendorService.h"
#include "net/webHosts.h"
#include "store/historiesDatabase.h"
#include "store/nodeRec.h"

#include <QString>

// The lookup every trigger ends in: normalisation, directive suffixes, the
// dictionaries to ask and the order of the fallbacks, the history row. It
// decides and returns a plain result; the windows show it.
namespace mivo {

class Dialogs;
class Stores;

// Where a phrase goes when no dictionary holds it. The machine translation and
// the multi-word page are windows of their own; without a handler (or when a
// handler declines) the phrase ends on the not-found page.
class PhraseHandler
{
public:
    virtual ~PhraseHandler() = default;
    // Translate text in the translation window. True when it took the phrase.
    virtual bool TranslatePhrase(const QString& text) = 0;
    // Start the multi-word page for text. True when it took the phrase.
    virtual bool ShowMultiWord(const QString& text) = 0;
};

enum class LookupOutcome
{
    Nothing,     // empty input, or a quick command that found nothing
    OpenAddress, // a directive: open `address` in the default browser
    Entry,       // show `entry` (one entry or a list) in the definition window
    Translated,  // the phrase went to machine translation
    MultiWord,   // the phrase went to the multi-word page
};

struct LookupResult
{
    LookupOutcome outcome = LookupOutcome::Nothing;
    QString word{};             // the normalised input (without a ":v"/":n" directive)
    QString boxText{};          // what the input box holds afterwards
    QString address{};          // OpenAddress: the page to open
    TNodeRec entry{};           // Entry: the entry or list to show
    bool listResult = false;    // the entry is a list of hits or near matches
    QString resultDictionary{}; // dictionary that answered; "Auto" after a full-text search
    QString searchedWord{};     // the word shown above list results
    QString baseForm{};         // the base form tried, when one was computed
    bool fullText = false;      // the lookup ran as a full-text search
    bool show = false;          // Entry: the definition window shows it now
    qint64 historyId = 0;       // id of the history row written; 0 when none
};

class TLookupDispatcher
{
public:
    TLookupDispatcher(Stores& stores, Dialogs& dialogs);

    // The lookup of text (what the input box holds) in dictionary ("Auto" or
    // a catalogue name). recordHistory adds the history row of a lookup that
    // found something.
    LookupResult SearchWord(const QString& text, bool fullText, const QString& dictionary,
                            bool recordHistory);
    // Every trigger's entry point: SearchWord with the history recorded.
    LookupResult ProcessSearch(const QString& text, bool fullText, const QString& dictionary)
    {
        return SearchWord(text, fullText, dictionary, true);
    }

    // Program-wide lookup state.
    QString SelectedDictionary = QStringLiteral("Auto");
    QString WordInProgress{};
    QString TranslationSource{};
    bool ShowLookupResult = true;
    bool QuickCommandActive = false;
    bool PlaceBelowInputBox = false;
    THistoryRec LastHistory{};
    QString ResultDictionary{};
    bool ListResult = false;

    void setPhraseHandler(PhraseHandler* handler) { m_phrases = handler; }
    void setVendor(const VendorService& vendor) { m_vendor = vendor; }
    void setWebHosts(const WebHosts& hosts) { m_hosts = hosts; }

    // The address a directive opens, or "" when suffix is not one of those
    // that open a page ("t", "g", "b", "d", "m").
    QString DirectiveAddress(QChar directive, const QString& text) const;

private:
    void headwordSearch(LookupResult& r, const QString& dictionary);
    void resolve(const QString& word, const QString& dictionary, TNodeRec& entry);
    bool didYouMean(const QString& word, TNodeRec& entry);
    // The fallbacks after the search; false when the lookup ends without a page.
    bool fallBack(LookupResult& r, const QString& dictionary);
    void complete(LookupResult& r, bool recordHistory);
    void restoreSelection();

    Stores& m_stores;
    Dialogs& m_dialogs;
    PhraseHandler* m_phrases = nullptr;
    VendorService m_vendor;
    WebHosts m_hosts;
};

} // namespace mivo
