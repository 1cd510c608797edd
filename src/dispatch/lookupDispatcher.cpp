#include "dispatch/lookupDispatcher.h"

#include "config/dictionaryNames.h"
#include "config/settings.h"
#include "render/fallbackPages.h"
#include "render/multiWordPage.h"
#include "render/resultPage.h"
#include "store/entrySearch.h"
#include "store/lookup.h"
#include "store/stores.h"
#include "store/wordForms.h"
#include "text/textHelpers.h"
#include "text/vietnamese.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace mivo {

TLookupDispatcher::TLookupDispatcher(Stores& stores)
    : m_stores(stores), m_vendor(VendorService::FromSettings()), m_hosts(WebHosts::FromSettings())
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

QString TLookupDispatcher::TranslationPageAddress(const QString& text) const
{
    if (IsNumber(text.trimmed()))
        return QString();
    const bool vietnamese = IsVietnameseText(text, kAuto);
    return m_hosts.translation + u"/#view=home&op=translate&sl="_s +
           (vietnamese ? u"vi&tl=en"_s : u"en&tl=vi"_s) + u"&text="_s + UrlEncodeQuery(text);
}

struct TLookupDispatcher::Run
{
    const LookupRequest& request;
    QString selected;
    QString asTyped{}; // the input with the digits at its ends kept
    LookupOutcome r{};
    bool list = false;
};

LookupOutcome TLookupDispatcher::SearchWord(const LookupRequest& request, const QString& selected)
{
    Run run{request, selected};
    LookupOutcome& r = run.r;
    QString word = request.text.trimmed();
    r.boxText = word;
    if (word.isEmpty())
        return r;

    run.asTyped = NormalizeQuery(word, DigitEnds::Keep);
    word = NormalizeQuery(word);
    r.boxText = word;
    r.history.title = word;
    r.history.result = u"có"_s;
    r.history.learned = u"chưa"_s;

    bool fullText = request.fullText;
    QString dict = request.dictionary;
    if (word.size() >= 2 && word.at(word.size() - 2) == u':') {
        const QChar directive = word.back();
        const QString rest = word.left(word.size() - 2);
        const QString address = DirectiveAddress(directive, rest);
        if (!address.isEmpty()) {
            r.kind = OutcomeKind::WebAddress;
            r.address = address;
            r.directive = directive;
            r.word = rest;
            if (directive != u't') // the box keeps the text of a translation
                r.boxText.clear();
            return r;
        }
        if (directive == u'v' || directive == u'n') {
            fullText = true;
            if (directive == u'n')
                dict = kGrammarDictionary;
            word = word.section(u':', 0, 0);
            r.boxText = word;
        }
    }
    // Nothing left to look up (only punctuation, or a bare directive).
    if (word.isEmpty())
        return r;

    r.word = word;
    r.fullText = fullText;

    if (fullText) {
        r.resultDictionary = kAuto;
        r.searchedWord = word;
        run.list = BuildExhaustiveSearchEntry(m_stores.nodes(), word, dict, r.entry);
    } else {
        headwordSearch(run, dict);
    }

    if (fallBack(run))
        complete(run);
    return r;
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

void TLookupDispatcher::headwordSearch(Run& run, const QString& dictionary)
{
    LookupOutcome& r = run.r;
    TNodeRec& e = r.entry;
    // Digits at the ends are noise of captured text unless the text as typed
    // is a headword ("B-52") or a scripture reference ("Giăng 3:16").
    if (run.asTyped != r.word && !run.asTyped.isEmpty()) {
        resolve(run.asTyped, dictionary, e);
        if (!e.isEmpty()) {
            r.word = r.boxText = r.history.title = run.asTyped;
            r.resultDictionary = e.dic_name;
            return;
        }
    }
    const QString& word = r.word;
    resolve(word, dictionary, e);
    // A word at the start of a sentence comes capitalised ("House prices"):
    // the headword is the lower-case one.
    if (const QString lower = word.toLower(); e.isEmpty() && lower != word)
        resolve(lower, dictionary, e);
    if (!e.isEmpty()) {
        r.resultDictionary = e.dic_name;
        return;
    }
    r.baseForm = BaseForm(m_stores.nodes(), word);
    if (r.baseForm != word)
        resolve(r.baseForm, dictionary, e);
    r.resultDictionary = e.dic_name;
    if (!e.isEmpty())
        return;

    if (dictionary == kAuto) {
        run.list = AddDidYouMean(m_stores.nodes(), word, run.selected, e) || run.list;
    } else {
        e.body = WildcardSearch(m_stores.nodes(), word, dictionary);
        run.list = true;
    }
    if (e.title.contains(kDidYouMeanMarker)) {
        r.searchedWord = word;
        e.title = word;
    }
}

void TLookupDispatcher::RecordHistory(LookupOutcome& r)
{
    if (!std::exchange(r.historyPending, false))
        return;
    const HistoryWrite write = m_stores.histories().AddHistory(r.history);
    r.historyId = write.id;
    r.notices += write.notices;
}

bool TLookupDispatcher::fallBack(Run& run)
{
    LookupOutcome& r = run.r;
    TNodeRec& e = r.entry;
    const QString& word = r.word;

    // A base form whose stems are all missing: the lists for its shorter stems.
    if (e.dic_name != kKaraoke && !r.baseForm.isEmpty()) {
        for (const int cut : {1, 2}) {
            if (e.body.isEmpty() && r.baseForm.size() > cut)
                run.list = AddDidYouMean(m_stores.nodes(), r.baseForm.left(r.baseForm.size() - cut),
                                         run.selected, e) ||
                           run.list;
        }
    }
    if (e.dic_name == kKaraoke || !e.body.isEmpty())
        return true;
    if (run.request.endsSilently())
        return false;

    // The bodies of the personal dictionary (when the user has one).
    m_stores.nodes().EnsureAttached(kPersonal);
    if (m_stores.nodes().IsAttached(kPersonal))
        e.body = FullTextSearch(m_stores.nodes(), word, kPersonal).value_or(e.body);
    run.list = true;
    r.resultDictionary.clear();
    r.searchedWord = word;
    e.title = kExhaustiveTitle.toString();
    if (!e.body.isEmpty())
        return true;

    const TNodeRec notFound = NotFoundEntry(word, run.selected, m_vendor, m_hosts);
    if (HasSpace(word)) {
        r.translateFirst = settings::UseGoogleTranslate();
        // Machine translation only for a lookup whose result is shown.
        if (r.translateFirst && !run.request.shows())
            return false;
        r.phraseWords = CollectUnknownWords(m_stores.nodes(), word, run.selected);
        // The multi-word page is for English words: text with none (Vietnamese,
        // words no dictionary knows) gets the not-found page unless translated.
        if (r.translateFirst || r.phraseWords.known > 0) {
            r.kind = OutcomeKind::Phrase;
            r.entry = notFound;
            return false;
        }
    }

    e = notFound;
    run.list = false;
    return true;
}

void TLookupDispatcher::complete(Run& run)
{
    LookupOutcome& r = run.r;
    r.kind = run.list ? OutcomeKind::ListPage : OutcomeKind::EntryPage;
    if (run.request.history != HistoryMode::Skip && !r.resultDictionary.isEmpty() &&
        !r.entry.body.isEmpty()) {
        r.history.dic_name = r.resultDictionary;
        r.historyPending = true;
        if (run.request.history == HistoryMode::Record)
            RecordHistory(r);
    }
    r.show = run.request.shows() && !r.entry.body.isEmpty();
    if (r.entry.body.isEmpty())
        r.kind = OutcomeKind::Nothing;
}

} // namespace mivo
