#pragma once

#include "dispatch/lookupOutcome.h"
#include "net/vendorService.h"
#include "net/webHosts.h"

#include <QString>

// The lookup every trigger ends in: normalisation, directive suffixes, the
// dictionaries to ask and the order of the fallbacks, the history row. It
// decides and returns a plain outcome; the windows show it.
namespace mivo {

class Stores;

// The decisions of one lookup, without program-wide state: what a request
// finds and which page (or address, or phrase hand-over) it ends on. The
// lookup controller owns one and keeps the state between lookups.
class TLookupDispatcher
{
public:
    explicit TLookupDispatcher(Stores& stores);

    // The lookup of request.text in request.dictionary (which must be set).
    // selected: the program's selected dictionary, which the near-match lists
    // and the not-found page name. Throws StoreError when a store fails.
    LookupOutcome SearchWord(const LookupRequest& request, const QString& selected);
    // Writes the history row of r when it is due (historyPending) and sets
    // historyId; what the history store has to tell (a renewed file, a failed
    // write) goes to r.notices, never thrown.
    void RecordHistory(LookupOutcome& r);

    void setVendor(const VendorService& vendor) { m_vendor = vendor; }
    void setHosts(const WebHosts& hosts) { m_hosts = hosts; }

    // The address a directive opens, or "" when suffix is not one of those
    // that open a page ("t", "g", "b", "d", "m").
    QString DirectiveAddress(QChar directive, const QString& text) const;
    // The translation site's page for text: Vietnamese to English when the
    // text is Vietnamese, else English to Vietnamese. Empty for a number.
    QString TranslationPageAddress(const QString& text) const;

private:
    struct Run; // one lookup's working state

    void headwordSearch(Run& run, const QString& dictionary);
    void resolve(const QString& word, const QString& dictionary, TNodeRec& entry);
    // The fallbacks after the search; false when the lookup ends without a page.
    bool fallBack(Run& run);
    void complete(Run& run);

    Stores& m_stores;
    VendorService m_vendor;
    WebHosts m_hosts;
};

} // namespace mivo
