#pragma once

#include "store/nodeRec.h"

#include <QSize>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QTimer;
class QWebChannel;
class QWebEngineView;

namespace mivo {

class Dialogs;
class GuardedPage;
class PageRequestFilter;
class Stores;
class TMyExternal;

// The grammar reader: one unit of the course (the dictionary "grammar") with
// links to the unit list and to the neighbouring units, its picture and its
// lesson, and a small search box floating over the page. Borderless; it keeps
// the last unit read and its placement in the settings section "MIVO: Grammar".
class TGrammarForm : public QWidget
{
    Q_OBJECT

public:
    TGrammarForm(Stores& stores, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TGrammarForm() override;

    // The main menu: the last unit read (the setting Unit), else the first
    // unit; a message when the course is not installed.
    void OpenFromMenu();
    // A unit link of another page: shows entry.
    void OpenOnUnit(const TNodeRec& entry);

    // Composes the page of entry and loads it; the caption names the unit and
    // Unit remembers it.
    void DisplayHTML(const TNodeRec& entry);
    // Page commands while the window is visible: "grammar.html" asks for the
    // unit list (unitListRequested); "title|grammar" with or without suffix
    // shows that unit and records it in the history.
    void Document_OnMouseClick(const QString& command);

    // Writes the placement waiting for the window to settle now.
    void SaveIniPref();

    const TNodeRec& currentUnit() const { return m_unit; }
    QWebEngineView* browser() const { return m_browser; }
    QLineEdit* searchBox() const { return m_q; }
    bool isLoading() const { return m_loading; }

signals:
    // "grammar.html": the definition window shows the theme's unit list.
    void unitListRequested();
    // Enter in the search box: search the course for text.
    void grammarSearchRequested(const QString& text);
    // "word|dictionary" typed into the search box.
    void lookupRequested(const QString& word, const QString& dictionary);
    // A unit's page is in (ok false: it did not load).
    void documentComplete(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildPanel();
    void layoutPanel();
    void applyStayOnTop();
    void setIniPref();
    void placementChanged();
    void writePending();
    void onLoadFinished(bool ok);
    void showUnit(const QString& title, const QString& dictionary);
    void ImageAuto_HideClick();
    void ImageStop_Auto_HideClick();
    void toggleMaximized();
    void qKeyPress(QKeyEvent* event);

    Stores& m_stores;
    Dialogs& m_dialogs;
    TNodeRec m_unit;
    QString m_shownTitle; // the unit of the page showing or loading
    bool m_loading = false;
    bool m_placementLoaded = false;
    bool m_restoring = false;
    QSize m_storedSize; // Width and Height as the settings hold them
    bool m_sizeDirty = false;
    bool m_moveDirty = false;

    QWebEngineView* m_browser = nullptr;
    GuardedPage* m_page = nullptr;
    PageRequestFilter* m_requestFilter = nullptr;
    QWebChannel* m_channel = nullptr;
    TMyExternal* m_external = nullptr;
    QFrame* m_panelTop = nullptr;
    QLineEdit* m_q = nullptr;
    QLabel* m_imageMove = nullptr;
    QLabel* m_imageAutoHide = nullptr;
    QLabel* m_imageStopAutoHide = nullptr;
    QLabel* m_imageMinimize = nullptr;
    QLabel* m_imageMaximize = nullptr;
    QLabel* m_imageRestore = nullptr;
    QLabel* m_imageClose = nullptr;
    QTimer* m_saveTimer = nullptr;
};

} // namespace mivo
