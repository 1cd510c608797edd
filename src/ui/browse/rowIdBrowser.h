#pragma once

#include "ui/browse/rowIdGrid.h"

#include <QWidget>

class QLineEdit;
class QStatusBar;

namespace mivo {

// The frame of the three browsing windows: a search field, a row-id grid and
// the status bar ("statusBarDM"). Showing the window loads the list; every
// change of the filter controls reloads it (EditTitleChange).
class TRowIdBrowser : public QWidget
{
    Q_OBJECT

public:
    QLineEdit* EditFullSearch() const { return m_editFullSearch; }
    QTableView* grid() const { return m_vt; }
    // The status bar's text.
    QString statusText() const;
    void SetStatus(const QString& text);

    // Reloads the row ids of the current condition and shows their number
    // and the time the query took.
    virtual void LoadTable() = 0;
    void DisplayList() { LoadTable(); }
    // Reads the filter controls into the condition and reloads.
    virtual void FilterResult() = 0;
    // Empties the condition and the filter controls, and reloads.
    virtual void ResetSearchCond() = 0;

protected:
    explicit TRowIdBrowser(QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void EditTitleChange() { FilterResult(); }

    // Made by the window, which gives them their texts.
    QLineEdit* m_editFullSearch = nullptr;
    TRowIdGrid* m_vt = nullptr;
    QStatusBar* m_statusBarDM;
};

} // namespace mivo
