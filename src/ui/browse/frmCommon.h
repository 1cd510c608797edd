#pragma once

#include "store/commonQuery.h"
#include "ui/browse/rowIdBrowser.h"

class QComboBox;
class QLabel;

namespace mivo {

class Dialogs;
class Stores;
class TCommonModel;

// "Từ vựng cốt lõi": the core vocabulary (Vocabulary.commons), most frequent
// word first, with its learned state and its first meanings in "AVA". The
// search field narrows the list as one types (words containing the text,
// those starting with it first); the drop-down shows learned or unlearned
// words only. A press on "Biết" marks the word known or not known any more,
// everywhere the program keeps that; a double click asks for the word to be
// looked up (lookupRequested). The list holds row ids only; the grid reads a
// row when it paints it (TCommonModel).
class TCommonForm : public TRowIdBrowser
{
    Q_OBJECT

public:
    TCommonForm(Stores& stores, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TCommonForm() override;

    QComboBox* cmbLearned() const { return m_cmbLearned; }
    TCommonModel* model() const { return m_model; }

    // Puts text into the search field; the list follows it.
    void SetSearchText(const QString& text);

    void LoadTable() override;
    void FilterResult() override;
    void ResetSearchCond() override;

signals:
    void lookupRequested(const QString& word, const QString& dictionary);
    // A word's learned state changed here; the learned total has changed.
    void learnedChanged();

private:
    void buildControls();
    void buildGrid();
    void vtMouseDown(const QModelIndex& index);
    void vtDblClick(const QModelIndex& index);
    void toggleLearned(int row);

    Stores& m_stores;
    Dialogs& m_dialogs;
    TCommonQuery m_query;
    TCommonCondRec m_cond;

    QLabel* m_labelSearch = nullptr;
    QComboBox* m_cmbLearned = nullptr;
    QLabel* m_labelTip = nullptr;
    TCommonModel* m_model = nullptr;
};

} // namespace mivo
