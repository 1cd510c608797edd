/*
 * Runs each lookup through the dispatcher with the selected dictionary, then resets the selection
 * to the configured one. It also remembers the text of the last translation directive.
 */
#include "dispatch/lookupController.h"

#include "store/stores.h"

using namespace Qt::StringLiterals;

namespace mivo {

LookupController::LookupController(Stores& stores) : m_stores(stores), m_dispatcher(stores)
{
    m_selected = m_stores.nodes().currentDictionaryHeld();
}

void LookupController::reloadSelectedDictionary()
{
    QString configured;
    try {
        configured = m_stores.nodes().CurrentDictionary();
    } catch (const std::exception&) {
        // The held copy below.
    }
    // If reading the setting throws or returns empty, the held copy from the nodes store is used.
    m_selected = configured.isEmpty() ? m_stores.nodes().currentDictionaryHeld() : configured;
}

LookupOutcome LookupController::Lookup(const LookupRequest& request)
{
    // The destructor runs on a normal return and when SearchWord throws, so a one-off selection
    // never outlives the lookup.
    struct Restore
    {
        LookupController& c;
        ~Restore() { c.reloadSelectedDictionary(); }
    } restore{*this};

    LookupRequest r = request;
    if (r.dictionary.isEmpty())
        r.dictionary = m_selected;
    LookupOutcome outcome = m_dispatcher.SearchWord(r, m_selected);
    if (outcome.kind == OutcomeKind::WebAddress && outcome.directive == u't')
        m_translationSource = outcome.word;
    return outcome;
}

} // namespace mivo
