#include "dispatch/lookupDispatcher.h"

#include "config/settings.h"
#include "render/resultPage.h"
#include "render/fallbackPages.h"
#include "store/entrySearch.h"
#include "store/lookup.h"
#include "store/stores.h"
#include "store/wordForms.h"
#include "text/textHelpers.h"
#include "text/vietnamese.h"

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

const QString kAuto = u"Auto"_s;
const QString kPersonal = u"Cá nhân"_s;
const QString kKaraoke = u"karaoke"_s;
const QString kGrammar = u"grammar"_s;

} // namespace

TLookupDispatcher::TLookupDispatcher(Stores& stores, Dialogs& dialogs)
    : m_stores(stores), m_dialogs(dialogs), m_vendor(VendorService::FromSettings()),
      m_hosts(WebHosts::FromSettings())
{
}

QString TLookupDispatcher::DirectiveAddress(QChar directive, const QString& text) const
{
    // Typed text goes in query-encoded so that it cannot add parameters or
    // fragments of its own to the address; ordinary words are unchanged.
    const QString q = UrlEncodeQuery(text);
    switch (directive.unicode()) {
    case u't':
        return m_hosts.translation + u"/#view=home&op=translate&sl=en&tl=vi&text="_s + q;
    case u'g':
        return m_hosts.webSearch + u"/#hl=vi&q=%22"_s + q + u"%22"_s;
    case u'b':
        return m_hosts.secondSearch + u"/search?q=%22"_s + q + u"%22"_s;
    case u'd':
        return m_vendor.documentSearchUrl(text);
    case u'm':
        return m_vendor.musicSearchUrl(text);
    default:
        return QString();
    }
}

LookupResult TLookupDispatcher::SearchWord(const QString& text, bool fullText,
                                           const QString& dictionary, bool recordHistory)
{
    LookupResult r;
    QString word = text.trimmed();
    r.boxText = word;
    if (word.isEmpty())
        return r;

    ListResult = false;
    word = NormalizeQuery(word);
    r.boxText = word;
    LastHistory = THistoryRec{};
    LastHistory.title = word;
    LastHistory.result = u"có"_s;
    LastHistory.learned = u"chưa"_s;

    QString dict = dictionary;
    if (word.size() >= 2 && word.at(word.size() - 2) == u':') {
        const QChar directive = word.back();
        const QString rest = word.left(word.size() - 2);
        const QString address = DirectiveAddress(directive, rest);
        if (!address.isEmpty()) {
            r.outcome = LookupOutcome::OpenAddress;
            r.address = address;
            r.word = rest;
            if (directive == u't')
                TranslationSource = rest; // the box keeps its text
            else
                r.boxText.clear();
            return r;
        }
        if (directive == u'v' || directive == u'n') {
            fullText = true;
            if (directive == u'n')
                dict = kGrammar;
            word = word.section(u':', 0, 0);
            r.boxText = word;
        }
    }
    // Nothing left to look up (only punctuation, or a bare directive).
    if (word.isEmpty())
        return r;

    struct Restore
    {
        TLookupDispatcher& d;
        ~Restore() { d.restoreSelection(); }
    } restore{*this};

    WordInProgress = word;
    r.word = word;
    r.fullText = fullText;
    ResultDictionary.clear();

    if (fullText) {
        ResultDictionary = kAuto;
        r.searchedWord = word;
        ListResult = BuildExhaustiveSearchEntry(m_stores.nodes(), word, dict, r.entry);
    } else {
        headwordSearch(r, dict);
    }

    if (fallBack(r, dict))
        complete(r, recordHistory);
    return r;
}

void TLookupDispatcher::restoreSelection()
{
    // Also after a lookup that ended early or failed, so that a caller's
    // hidden lookup or a "word|dictionary" choice never outlives it.
    ShowLookupResult = true;
    QString configured;
    try {
        configured = m_stores.nodes().CurrentDictionary();
    } catch (const std::exception&) {
        // The held copy below.
    }
    SelectedDictionary =
        configured.isEmpty() ? m_stores.nodes().currentDictionaryHeld() : configured;
}

void TLookupDispatcher::resolve(const QString& word, const QString& dictionary, TNodeRec& entry)
{
    if (dictionary == kAuto) {
        LookupAuto(m_stores.nodes(), word, entry);
        return;
    }
    Lookup(m_stores.nodes(), word, dictionary, entry);
    if (!entry.isEmpty())
        entry.dic_name = dictionary;
}

bool TLookupDispatcher::didYouMean(const QString& word, TNodeRec& entry)
{
    return AddDidYouMean(m_stores.nodes(), word, SelectedDictionary, entry);
}

void TLookupDispatcher::headwordSearch(LookupResult& r, const QString& dictionary)
{
    TNodeRec& e = r.entry;
    const QString& word = r.word;
    resolve(word, dictionary, e);
    if (!e.isEmpty()) {
        ResultDictionary = e.dic_name;
        return;
    }
    r.baseForm = BaseForm(m_stores.nodes(), word);
    if (r.baseForm != word)
        resolve(r.baseForm, dictionary, e);
    ResultDictionary = e.dic_name;
    if (!e.isEmpty())
        return;

    if (dictionary == kAuto) {
        ListResult = didYouMean(word, e) || ListResult;
    } else {
        e.body = WildcardSearch(m_stores.nodes(), word, dictionary);
        ListResult = true;
    }
    if (e.title.contains(kDidYouMeanMarker)) {
        r.searchedWord = word;
        e.title = word;
    }
}

bool TLookupDispatcher::fallBack(LookupResult& r, const QString& dictionary)
{
    Q_UNUSED(dictionary);
    TNodeRec& e = r.entry;
    const QString& word = r.word;

    // A base form whose stems are all missing: the lists for its shorter stems.
    if (e.dic_name != kKaraoke && !r.baseForm.isEmpty()) {
        for (const int cut : {1, 2}) {
            if (e.body.isEmpty() && r.baseForm.size() > cut)
                ListResult = didYouMean(r.baseForm.left(r.baseForm.size() - cut), e) || ListResult;
        }
    }
    if (e.dic_name == kKaraoke || !e.body.isEmpty())
        return true;
    if (QuickCommandActive)
        return false;

    // The bodies of the personal dictionary (when the user has one).
    if (m_stores.nodes().IsAttached(kPersonal))
        e.body = FullTextSearch(m_stores.nodes(), word, kPersonal).value_or(e.body);
    ListResult = true;
    ResultDictionary.clear();
    r.searchedWord = word;
    e.title = kExhaustiveTitle.toString();
    if (!e.body.isEmpty())
        return true;

    if (HasSpace(word)) {
        if (settings::UseGoogleTranslate()) {
            if (QuickCommandActive || !ShowLookupResult)
                return false;
            PlaceBelowInputBox = true;
            if (m_phrases && m_phrases->TranslatePhrase(word)) {
                r.outcome = LookupOutcome::Translated;
                return false;
            }
        }
        if (m_phrases && m_phrases->ShowMultiWord(word)) {
            r.outcome = LookupOutcome::MultiWord;
            return false;
        }
    }

    e = NotFoundEntry(word, SelectedDictionary, m_vendor, m_hosts);
    ListResult = false;
    return true;
}

void TLookupDispatcher::complete(LookupResult& r, bool recordHistory)
{
    r.outcome = LookupOutcome::Entry;
    r.listResult = ListResult;
    r.resultDictionary = ResultDictionary;
    if (recordHistory && !ResultDictionary.isEmpty() && !r.entry.body.isEmpty()) {
        LastHistory.dic_name = ResultDictionary;
        r.historyId = m_stores.histories().AddHistory(LastHistory, m_dialogs);
    }
    r.show = ShowLookupResult && !r.entry.body.isEmpty();
    if (r.entry.body.isEmpty())
        r.outcome = LookupOutcome::Nothing;
    WordInProgress.clear();
}

} // namespace mivo
