// What clicks in the history grid do, and the export.

#include "config/mivoError.h"
#include "platform/dialogs.h"
#include "store/learnedWords.h"
#include "store/stores.h"
#include "store/vocabularyExport.h"
#include "ui/browse/frmHistory.h"
#include "ui/browse/historyModel.h"
#include "ui/browse/noteForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// markKnown acts only on rows showing exactly kNotLearned, and the "Học" column only on such rows.
const QString kLearned = u"rồi"_s;
const QString kNotLearned = u"chưa"_s;

// A wait cursor for as long as an export reads dictionaries.
class WaitCursor
{
public:
    // Sets the override cursor; the destructor restores it even when an export throws, since
    // locals of a try block are destroyed before the handler runs. Copying is deleted so each set
    // has exactly one restore.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

void TFormHistory::vtMouseDown(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    m_vt->setCurrentIndex(index);
    // The "Biết" column marks on the press itself; other columns only move the current cell.
    if (index.column() == THistoryModel::ColLearned)
        markKnown(index.row());
}

void TFormHistory::vtClick(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    m_vt->setCurrentIndex(index);
    // The note column opens the editor; the "Học" column asks for a drill only for an unlearned
    // row with a non-blank title, passing the note as stored.
    if (index.column() == THistoryModel::ColNote) {
        openNoteEditor(index.row());
    } else if (index.column() == THistoryModel::ColStudy) {
        const TRowData* row = m_model->rowAt(index.row());
        if (row && row->learned == kNotLearned && !row->title.trimmed().isEmpty())
            emit drillRequested(row->title.trimmed(), row->dic_name.trimmed(), row->note);
    }
}

void TFormHistory::vtDblClick(const QModelIndex& index)
{
    const TRowData* row = m_model->rowAt(index.row());
    if (!row || row->title.trimmed().isEmpty())
        return;
    // Title and dictionary are trimmed before the lookup is requested.
    emit lookupRequested(row->title.trimmed(), row->dic_name.trimmed());
}

void TFormHistory::markKnown(int row)
{
    const TRowData* shown = m_model->rowAt(row);
    // Already learned, or any value other than kNotLearned: nothing to do.
    if (!shown || shown->learned != kNotLearned)
        return;
    const QString title = shown->title.trimmed();
    // ID is the row's key in the history file; SetHistoryField takes it as a number.
    const QString id = shown->ID;
    try {
        TVocabulary rec;
        rec.title = title;
        rec.dic_name = shown->dic_name.trimmed();
        // A false result from MarkKnown leaves the store, cache and signal as they were.
        if (!MarkKnown(m_stores.nodes(), m_stores.histories(), rec))
            return;
        // MarkKnown marks the rows of the trimmed title; this row may hold it
        // with spaces around.
        m_stores.histories().SetHistoryField(u"learned"_s, kLearned, id.toLongLong());
    } catch (const StoreError& e) {
        SetStatus(ReportError(e));
        return;
    }
    // Every cached row of that word is learned now, not just the one clicked.
    const qint64 clicked = m_model->rowIdAt(row);
    m_model->cache().forEach([&](qint64 rowId, TRowData& cached) {
        // Titles compare trimmed: " cat " and "cat" both become learned.
        if (rowId == clicked || cached.title.trimmed() == title)
            cached.learned = kLearned;
    });
    m_model->rowsEdited();
    emit learnedChanged();
}

void TFormHistory::openNoteEditor(int row)
{
    const TRowData* shown = m_model->rowAt(row);
    if (!shown)
        return;
    // rowId and id are captured by value, so a save writes to the row the editor was opened for
    // even if the list has reloaded since.
    const qint64 rowId = m_model->rowIdAt(row);
    const QString id = shown->ID;
    auto* editor = new TNoteForm(this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(Qt::ApplicationModal);
    editor->setWindowTitle(u"Ghi chú - "_s + shown->title);
    editor->setNote(shown->note);
    connect(editor, &TNoteForm::noteSaved, this,
            [this, rowId, id](const QString& note) { saveNote(rowId, id, note); });
    // Kept for noteEditor(); the editor deletes itself on close, which clears m_note.
    m_note = editor;
    // Modal without a nested event loop: the window keeps painting.
    editor->open();
}

void TFormHistory::saveNote(qint64 rowId, const QString& id, const QString& note)
{
    try {
        m_stores.histories().SetHistoryField(u"note"_s, note, id.toLongLong());
    } catch (const StoreError& e) {
        // The grid keeps the old note: it is the one stored.
        SetStatus(ReportError(e));
        return;
    }
    // If the row is no longer cached, only the store holds the new note.
    if (TRowData* cached = m_model->cache().find(rowId))
        cached->note = note;
    m_model->rowsEdited();
}

void TFormHistory::exportChosen(bool learnedOnly)
{
    const QString path =
        m_chooseFile(learnedOnly ? u"Xuất tất cả từ đã biết"_s : u"Xuất các từ trong danh sách"_s);
    // An empty path means the chooser was cancelled.
    if (path.isEmpty())
        return;
    // The counts returned are dropped here; errors have already been shown.
    if (learnedOnly)
        ExportLearned(path);
    else
        ExportList(path);
}

int TFormHistory::ExportList(const QString& path)
{
    try {
        const WaitCursor wait;
        const QList<VocabularyCard> cards =
            HistoryCards(m_stores.nodes(), m_stores.histories(), m_cond);
        WriteVocabularyFile(path, cards, ExportFormatFor(path));
        SetStatus(u"Đã xuất %1 từ vào %2"_s.arg(cards.size()).arg(QFileInfo(path).fileName()));
        return int(cards.size());
    } catch (const StoreError& e) {
        // The wait cursor is already restored when the dialog shows; -1 tells the caller an error
        // was shown.
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        return -1;
    }
}

int TFormHistory::ExportLearned(const QString& path)
{
    try {
        const WaitCursor wait;
        // Learned words come from the dictionary store alone, whatever the list's filter.
        const QList<VocabularyCard> cards = LearnedCards(m_stores.nodes());
        WriteVocabularyFile(path, cards, ExportFormatFor(path));
        SetStatus(u"Đã xuất %1 từ vào %2"_s.arg(cards.size()).arg(QFileInfo(path).fileName()));
        return int(cards.size());
    } catch (const StoreError& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        return -1;
    }
}

} // namespace mivo
