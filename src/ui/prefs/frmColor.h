#pragma once

#include "config/colors.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QWebEngineView;

namespace mivo {

class Dialogs;

// Where the colours window goes: 10 pixels right of the preferences window's
// frame, 4 pixels above its top.
QPoint ColorWindowPosition(const QRect& preferencesFrame);

// The colours window ("Màu sắc"): the colours and bold flags of the meanings,
// examples and example translations of definition pages. Each change is
// written at once and kept in the held display settings; a small page made
// like the definition pages shows the result.
class TFormColor : public QWidget
{
    Q_OBJECT

public:
    enum Row
    {
        Meaning,
        Example,
        MeaningExample,
    };

    TFormColor(Dialogs& dialogs, QWidget* owner = nullptr);

    // The colour dialog: the chosen colour, nothing when cancelled. The
    // default is QColorDialog preset to initial.
    using ColorChooser = std::function<std::optional<QColor>(const QColor& initial)>;
    void setColorChooser(ColorChooser chooser) { m_choose = std::move(chooser); }

    QFrame* panel(Row row) const { return m_panels[row]; }
    QCheckBox* boldBox(Row row) const { return m_bold[row]; }
    QWebEngineView* preview() const { return m_preview; }
    // The preview shows the current colours (its page has finished loading).
    bool previewReady() const { return m_previewReady; }

    // Panels from the settings, boxes from the held bold flags, preview again.
    void FormShow();
    void PanelMeaningColorClick() { panelClick(Meaning); }
    void PanelExampleColorClick() { panelClick(Example); }
    void PanelMeaningExampleColorClick() { panelClick(MeaningExample); }

signals:
    // A colour or a bold flag changed: pages on show should be drawn again.
    void colorsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void panelClick(Row row);
    void boldClick(Row row, bool on);
    void paintPanel(Row row, Color color);
    void refreshPreview();

    Dialogs& m_dialogs;
    ColorChooser m_choose;
    QFrame* m_panels[3] = {};
    QCheckBox* m_bold[3] = {};
    QWebEngineView* m_preview = nullptr;
    bool m_previewReady = false;
};

} // namespace mivo
