#pragma once

#include "store/historyQuery.h"
#include "ui/browse/rowIdBrowser.h"

#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace mivo {

class Dialogs;
class Stores;
class THistoryModel;
class TNoteForm;

// "Lịch sử - Từ bạn đã tra": every lookup of the history file, newest first,
// filtered by a text and by learned state. The list holds row ids only; the
// grid reads a row when it paints it (THistoryModel). A press on "Biết"
// marks the word learned, a click on "Ghi chú" opens the note editor, a
// double click asks for the word to be looked up again (lookupRequested).
// "Xuất..." writes the list, or every learned word, to a flash-card file.
//
// Reads go through a connection of its own on the history store's file;
// changes go through the history and dictionary stores as everywhere else.
class TFormHistory : public TRowIdBrowser
{
    Q_OBJECT

public:
    TFormHistory(Stores& stores, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TFormHistory() override;

    QComboBox* cmbLearned() const { return m_cmbLearned; }
    QPushButton* btnExport() const { return m_btnExport; }
    THistoryModel* model() const { return m_model; }
    // The note editor while one is open.
    TNoteForm* noteEditor() const;

    // A file another program holds locked keeps the old list and says so in
    // the status bar.
    void LoadTable() override;
    void FilterResult() override;
    void ResetSearchCond() override;

    // Writes the rows of the list (one card per word and dictionary) or every
    // learned word to path; the format follows the name (see
    // store/vocabularyExport.h). The number of cards, or -1 after an error
    // was shown.
    int ExportList(const QString& path);
    int ExportLearned(const QString& path);

    // Asks for the file to export to (empty: cancelled). The default is Qt's
    // save dialog; tests answer themselves.
    using SaveFileChooser = std::function<QString(const QString& caption)>;
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooseFile = std::move(chooser); }
    QMenu* exportMenu() const { return m_exportMenu; }

signals:
    // Double click on a row: its word, and the dictionary it was found in.
    void lookupRequested(const QString& word, const QString& dictionary);
    // A word became learned here; the learned total has changed.
    void learnedChanged();
    // A click on "Học": the row's word for the drill program's lesson, with
    // the row's note (empty when none), which stands in for the meaning.
    void drillRequested(const QString& word, const QString& dictionary, const QString& note);

private:
    void buildControls();
    void buildGrid();
    void rowFetchFailed(const QString& userMessage, bool busy);

    // frmHistoryActions.cpp
    void vtMouseDown(const QModelIndex& index);
    void vtClick(const QModelIndex& index);
    void vtDblClick(const QModelIndex& index);
    void markKnown(int row);
    void openNoteEditor(int row);
    void saveNote(qint64 rowId, const QString& id, const QString& note);
    void exportChosen(bool learnedOnly);

    Stores& m_stores;
    Dialogs& m_dialogs;
    THistoryQuery m_query;
    THistoryCondRec m_cond;

    QLabel* m_labelVocabulary = nullptr;
    QComboBox* m_cmbLearned = nullptr;
    QPushButton* m_btnExport = nullptr;
    QMenu* m_exportMenu = nullptr;
    THistoryModel* m_model = nullptr;
    QPointer<TNoteForm> m_note;
    SaveFileChooser m_chooseFile;
};

} // namespace mivo
