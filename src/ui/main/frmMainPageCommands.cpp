// Page commands that change the user's words: "biết", "-" (not known any
// more), "Biết tất cả", the learned markers of history and core-vocabulary
// lists, and the vocabulary page. Pages are updated in place.

#include "config/dictionaryNames.h"
#include "config/mivoError.h"
#include "format/escape.h"
#include "format/pageCommand.h"
#include "render/multiWordPage.h"
#include "store/learnedWords.h"
#include "store/stores.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/main/frmMain.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// Builds one JavaScript statement that sets the innerText of the element with the given id. Only
// the text is escaped for a JavaScript string literal; the ids passed in this file are fixed
// literals.
QString setText(const QString& id, const QString& text)
{
    return u"document.getElementById(\""_s + id + u"\").innerText = \""_s + JsStringEscape(text) +
           u"\";"_s;
}

// The vocabulary link of the multi-word page, showing total.
QString vocabularyLink(int total)
{
    // The same count goes into the span of the link and into its tooltip, so the two always agree
    // after one script runs.
    const QString n = QString::number(total);
    return u"document.getElementById(\"my_voc\").innerHTML = \"<span class=\\\"voc_count\\\">"_s +
           n + u"</span> \";document.getElementById(\"my_voc\").title = \"Bạn đã biết "_s + n +
           u" từ! \";"_s;
}

} // namespace

void TMainForm::handlePageCommand(const QString& command)
{
    // The meaning of c.word depends on the kind. Learned, RemoveLearned and Pravo trim it first,
    // while the history, common-word and edit-drill commands receive it as parsed. Kinds not
    // listed fall to default and do nothing.
    const PageCommand c = ParsePageCommand(command);
    switch (c.kind) {
    case PageCommandKind::Learned:
        markLearned(c.word.trimmed(), true);
        break;
    case PageCommandKind::RemoveLearned:
        markLearned(c.word.trimmed(), false);
        break;
    case PageCommandKind::AllLearned:
        markAllLearned();
        break;
    case PageCommandKind::HistoryLearned:
        // A failure here is only reported in a message box; nothing on the page is updated for
        // history entries.
        try {
            m_stores.histories().MarkLearned(c.word);
        } catch (const std::exception& e) {
            m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        }
        break;
    case PageCommandKind::CommonLearned:
        markCommonLearned(c.word);
        break;
    case PageCommandKind::MyVocabulary:
        mnuVocabularyClick();
        break;
    case PageCommandKind::CoreVocabulary:
        // "mivo_3000|a|b" opens the list without a search text.
        openCoreVocabulary(c.word.contains(u'|') ? QString() : c.word);
        break;
    case PageCommandKind::GrammarList:
        showGrammarList();
        break;
    case PageCommandKind::SyncPravo:
        RunDrillSwitch(u"-k"_s);
        break;
    case PageCommandKind::Pravo:
        addToDrill(c.word.trimmed());
        break;
    case PageCommandKind::EditPravo:
        editInDrill(c.word);
        break;
    case PageCommandKind::Excel:
        openDrillWorkbook();
        break;
    default:
        break;
    }
}

// An empty word is ignored. If MarkKnown or MarkUnknown returns false, or throws, no notice is
// shown and the page is left as it is. Otherwise the status line and caption are refreshed, and
// updateVocabularyCaption's return value becomes the total used in every counter below.
void TMainForm::markLearned(const QString& word, bool known)
{
    if (word.isEmpty())
        return;
    // The selected dictionary, "AVA" for all of them.
    const QString selected = m_lookup.selectedDictionary();
    const TVocabulary rec{.dic_name = LearnedDictionaryFor(selected), .title = word};
    try {
        const bool done = known ? MarkKnown(m_stores.nodes(), m_stores.histories(), rec)
                                : MarkUnknown(m_stores.nodes(), m_stores.histories(), rec);
        if (!done)
            return;
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        return;
    }
    ShowStatusNotice((known ? u"Biết "_s : u"Đã hủy biết "_s) + word + u"!"_s);
    const int total = updateVocabularyCaption();
    TfrmWordDesc* page = desc();
    // Missing elements (a page without counters) only make the script stop.
    if (page->mode() != kModeMultiWord)
        page->ExecuteScript(setText(u"totallearned_count"_s, QString::number(total)));
    // Un-marking writes the total into the unlearned counter and the link, then stops.
    // m_unknownWords is not touched on this path.
    if (!known) {
        page->ExecuteScript(setText(u"unlearned_count"_s, QString::number(total)) +
                            vocabularyLink(total));
        return;
    }
    // removeAll drops every copy of the word. The multi-word counters are rewritten only when the
    // word was actually in the list, using the remaining list size.
    if (m_unknownWords.removeAll(word) > 0) {
        page->ExecuteScript(setText(u"unlearned_count"_s, QString::number(m_unknownWords.size())) +
                            vocabularyLink(total));
    }
}

void TMainForm::markCommonLearned(const QString& word)
{
    // MarkCommonLearned runs first. If AddLearned then returns false, the method ends quietly with
    // no notice. On success the page is redrawn whole through ShowCurrentAgain instead of being
    // patched by script.
    try {
        MarkCommonLearned(m_stores.nodes(), word);
        if (!AddLearned(m_stores.nodes(), TVocabulary{.title = word}))
            return;
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        return;
    }
    ShowStatusNotice(u"Biết từ thông dụng: "_s + word + u"!"_s);
    updateVocabularyCaption();
    desc()->ShowCurrentAgain();
}

void TMainForm::markAllLearned()
{
    // With nothing left to mark, only a warning is shown and the stores are not touched.
    if (m_unknownWords.isEmpty()) {
        ShowStatusWarning(u"Bạn đã biết tất cả!"_s);
        return;
    }
    // before is the learned count before the loop; each step adds one to it for the link.
    const int before = updateVocabularyCaption();
    ShowStatusNotice(u"Đang xử lý..."_s);
    // This is a copy, because m_unknownWords shrinks inside the loop while the indexes still walk
    // the original list.
    const QStringList words = m_unknownWords;
    TfrmWordDesc* page = desc();
    for (qsizetype i = 0; i < words.size(); ++i) {
        try {
            // A false return or an exception stops the loop. The words already handled stay
            // learned and stay hidden.
            if (!AddLearned(m_stores.nodes(), TVocabulary{.title = words.at(i)}))
                break;
        } catch (const std::exception& e) {
            m_dialogs.showMessage(MessageKind::Error, ReportError(e));
            break;
        }
        m_unknownWords.removeAll(words.at(i));
        // Each step hides the word's row and updates both counters. Example: three words and
        // before = 100; after the first word the page shows 2 unlearned and a link of 101, after
        // the last 0 and 103.
        page->ExecuteScript(u"document.getElementById(\""_s +
                            JsStringEscape(MultiWordElementId(words.at(i))) +
                            u"\").style.display=\"none\";"_s +
                            setText(u"unlearned_count"_s, QString::number(words.size() - i - 1)) +
                            vocabularyLink(before + int(i) + 1));
        // Lets the page apply each script and the window react while a long list is processed.
        QCoreApplication::processEvents();
    }
    // The caption is recounted from the store. The success notice appears only if the loop emptied
    // the list.
    updateVocabularyCaption();
    if (m_unknownWords.isEmpty())
        ShowStatusOk(u"Đã đánh dấu biết tất cả!"_s);
}

} // namespace mivo
