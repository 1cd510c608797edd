#pragma once

#include "config/dictionaryNames.h"
#include "dispatch/lookupDispatcher.h"
#include "dispatch/lookupOutcome.h"

#include <QString>

namespace mivo {

class Stores;

// The one way into a lookup for every window and front end: a request in, a
// plain outcome back. It owns the dispatcher and the little state the program
// keeps between lookups (the selected dictionary, the text last sent to
// translation). No widgets: windows act on the
// outcome themselves.
class LookupController
{
public:
    explicit LookupController(Stores& stores);

    // Runs the lookup. After it, also when it throws, the selected dictionary
    // is the configured one again (a one-off "word|dictionary" choice or a
    // dictionary picked for this lookup does not outlive it). Throws what the
    // stores throw.
    LookupOutcome Lookup(const LookupRequest& request);

    // "Auto" or a catalogue name: what lookups without a dictionary use.
    QString selectedDictionary() const { return m_selected; }
    // Until the next lookup ends, when the configured dictionary is read again
    // ("word|dictionary" typed into the box; the dictionary menu, which also
    // configures it).
    void setSelectedDictionary(const QString& name) { m_selected = name; }
    // Re-reads the configured dictionary.
    void reloadSelectedDictionary();

    // The text of the last ":t" request (the translation window's source).
    QString translationSource() const { return m_translationSource; }
    void setTranslationSource(const QString& text) { m_translationSource = text; }

    // Writes a deferred history row (HistoryMode::Defer) once the
    // page is on its way; see TLookupDispatcher::RecordHistory.
    void RecordHistory(LookupOutcome& r) { m_dispatcher.RecordHistory(r); }
    // The translation site's page for text (TLookupDispatcher).
    QString TranslationPageAddress(const QString& text) const
    {
        return m_dispatcher.TranslationPageAddress(text);
    }
    // The vendor addresses the outcomes name (the terminal's --vendor).
    void setVendor(const VendorService& vendor) { m_dispatcher.setVendor(vendor); }
    // The sites the directives open (read from the settings at construction).
    void setHosts(const WebHosts& hosts) { m_dispatcher.setHosts(hosts); }

private:
    Stores& m_stores;
    TLookupDispatcher m_dispatcher;
    QString m_selected = kAuto;
    QString m_translationSource;
};

} // namespace mivo
