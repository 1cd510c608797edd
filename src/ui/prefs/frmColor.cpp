/*
 * A tool window for the three text colours and their bold flags. Each entry of kRows ties a label,
 * a clickable colour panel and a bold box to its setting key and setters. A chosen colour or a
 * toggled box is written to settings first and shown only if that write succeeds; then the preview
 * is rebuilt and colorsChanged emitted. Showing the window places it beside its owner and reloads
 * every row from settings.
 */
#include "ui/prefs/frmColor.h"

#include "config/configError.h"
#include "config/mivoError.h"
#include "config/settings.h"
#include "format/bodyWriter.h"
#include "platform/dialogs.h"
#include "render/pageHead.h"
#include "render/pageLoader.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// setColor and setBold write the setting, while heldBold points at the member of DisplaySettings
// that holds the stored bold flag.
struct ColorRow
{
    const char16_t* label;
    const char16_t* panelName;
    const char16_t* boxName;
    settings::Key color;
    void (*setColor)(Color);
    void (*setBold)(bool);
    bool settings::DisplaySettings::*heldBold;
};

// Row values are cast from the index 0 to 2, so this order is the order of the Row values.
const ColorRow kRows[] = {
    {u"Màu của nghĩa:", u"PanelMeaningColor", u"chkBoxMeaningBold", settings::Key::MeaningColor,
     &settings::SetMeaningColor, &settings::SetMeaningBold,
     &settings::DisplaySettings::meaningBold},
    {u"Màu của ví dụ:", u"PanelExampleColor", u"ChkBoxExampleBold", settings::Key::ExampleColor,
     &settings::SetExampleColor, &settings::SetExampleBold,
     &settings::DisplaySettings::exampleBold},
    {u"Màu nghĩa ví dụ:", u"PanelMeaningExampleColor", u"ChkBoxMeaningExampleBold",
     settings::Key::MeaningExampleColor, &settings::SetMeaningExampleColor,
     &settings::SetMeaningExampleBold, &settings::DisplaySettings::meaningExampleBold},
};

// Uses only the red, green and blue parts.
QColor toQColor(Color c)
{
    return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

// A short entry in the program's own body markup: one meaning with an example
// and its translation, so all three colours show.
QString sampleBody()
{
    return WriteBody({{.label = u"danh từ"_s,
                       .meanings = {{.text = u"ngôi nhà, căn nhà"_s,
                                     .hint = {},
                                     .examples = {{.sentence = u"This is my house."_s,
                                                   .translation = u"Đây là nhà của tôi."_s}}}}}});
}

} // namespace

// Places the window 10 px to the right of the preferences frame and 4 px above its top. A frame at
// x 100, width 400, y 50 gives (510, 46).
QPoint ColorWindowPosition(const QRect& preferencesFrame)
{
    return {preferencesFrame.x() + preferencesFrame.width() + 10, preferencesFrame.y() - 4};
}

TFormColor::TFormColor(Dialogs& dialogs, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_dialogs(dialogs)
{
    setObjectName(u"FormColor"_s);
    setWindowTitle(u"Màu sắc"_s);
    // The default chooser is Qt's own non-native dialog. A cancelled dialog returns an invalid
    // colour, which becomes nullopt.
    m_choose = [this](const QColor& initial) -> std::optional<QColor> {
        const QColor chosen =
            QColorDialog::getColor(initial, this, u"Màu sắc"_s, QColorDialog::DontUseNativeDialog);
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    };

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int row = 0; row < 3; ++row) {
        const ColorRow& info = kRows[row];
        grid->addWidget(new QLabel(QString::fromUtf16(info.label), this), row, 0);
        auto* panel = new QFrame(this);
        panel->setObjectName(QString::fromUtf16(info.panelName));
        panel->setFixedSize(60, 22);
        panel->setFrameShape(QFrame::Box);
        panel->setAutoFillBackground(true);
        panel->setCursor(Qt::PointingHandCursor);
        panel->setToolTip(u"Click để đổi màu"_s);
        // The filter sends the panel's mouse events through eventFilter, where a click opens the
        // chooser.
        panel->installEventFilter(this);
        m_panels[row] = panel;
        grid->addWidget(panel, row, 1);
        auto* bold = new QCheckBox(u"Chữ đậm"_s, this);
        bold->setObjectName(QString::fromUtf16(info.boxName));
        // Connected to clicked, which fires only on user clicks, so setChecked in FormShow never
        // writes the setting back.
        connect(bold, &QCheckBox::clicked, this,
                [this, row](bool on) { boldClick(static_cast<Row>(row), on); });
        m_bold[row] = bold;
        grid->addWidget(bold, row, 2);
    }
    layout->addLayout(grid);
    m_preview = new QWebEngineView(this);
    m_preview->setObjectName(u"PreviewPage"_s);
    m_preview->setFixedSize(300, 130);
    m_preview->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_preview, &QWebEngineView::loadFinished, this,
            [this](bool) { m_previewReady = true; });
    layout->addWidget(m_preview);
    // Fixes the window at the size its finished layout asks for.
    setFixedSize(sizeHint());
}

void TFormColor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Places the window by the owner's frame each time it is shown, then reloads the rows.
    if (QWidget* owner = parentWidget())
        move(ColorWindowPosition(owner->frameGeometry()));
    FormShow();
}

bool TFormColor::eventFilter(QObject* watched, QEvent* event)
{
    // A left-button release on one of the three panels is consumed here. Every other event goes on
    // to the base filter.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int row = 0; row < 3; ++row) {
            if (watched == m_panels[row]) {
                panelClick(static_cast<Row>(row));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFormColor::FormShow()
{
    const settings::DisplaySettings& held = settings::Display();
    for (int row = 0; row < 3; ++row) {
        paintPanel(static_cast<Row>(row), settings::ReadColor(kRows[row].color));
        m_bold[row]->setChecked(held.*kRows[row].heldBold);
    }
    refreshPreview();
}

void TFormColor::paintPanel(Row row, Color color)
{
    QPalette palette = m_panels[row]->palette();
    palette.setColor(QPalette::Window, toQColor(color));
    m_panels[row]->setPalette(palette);
    // Also stores the colour as hex in the panel's dynamic "color" property.
    m_panels[row]->setProperty("color", ColorToHex(color));
}

void TFormColor::panelClick(Row row)
{
    // The chooser opens on the colour the panel shows now.
    const std::optional<QColor> chosen = m_choose(m_panels[row]->palette().color(QPalette::Window));
    if (!chosen) // cancelled: the colour stays as it is
        return;
    const Color color = MakeColor(chosen->red(), chosen->green(), chosen->blue());
    // The setting is written before the panel is repainted, so a failed write leaves both the
    // panel and the preview as they were.
    try {
        kRows[row].setColor(color);
    } catch (const SettingsWriteError& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        return;
    }
    paintPanel(row, color);
    refreshPreview();
    emit colorsChanged();
}

void TFormColor::boldClick(Row row, bool on)
{
    try {
        kRows[row].setBold(on);
    } catch (const SettingsWriteError& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        // After a failed write the box is reset to the stored flag, undoing the user's click.
        m_bold[row]->setChecked(settings::Display().*kRows[row].heldBold);
        return;
    }
    refreshPreview();
    emit colorsChanged();
}

void TFormColor::refreshPreview()
{
    m_previewReady = false;
    // Rebuilds the whole sample page from the current settings and loads it with its base URL.
    const PageLoad load = PreparePageLoad(PageStyleFromSettings(), sampleBody(), false, false);
    m_preview->setHtml(load.html, load.baseUrl);
}

} // namespace mivo
