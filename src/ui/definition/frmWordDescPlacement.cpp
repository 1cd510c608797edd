// The definition window's placement: restored per mode, pulled back on
// screen after every move, saved once a move has settled.

#include "ui/definition/frmWordDesc.h"

#include "config/configError.h"
#include "config/mivoError.h"
#include "ui/definition/widgetPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace mivo {

void TfrmWordDesc::PlaceAsPopup(const PopupRequest& request)
{
    if (m_role != WordDescRole::Secondary)
        return;
    if (const std::optional<QPoint> at = PopupPosition(request))
        move(*at);
}

void TfrmWordDesc::setSizeAndLocation()
{
    if (m_role == WordDescRole::Secondary)
        return;
    flushPlacement(); // the section read next may be the one still to be written
    m_restoring = true;
    RestoreWindowPlacement(*m_placement, m_mode);
    if (m_startupParking)
        move(-width() - 10, y());
    m_restoring = false;
}

void TfrmWordDesc::keepInputBoxFree()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (m_keepClear.isNull() || !screen)
        return;
    const QRect placed = OutOfTheWay(geometry(), m_keepClear, screen->availableGeometry());
    if (placed == geometry())
        return;
    // Moved for this showing only: the saved placement stays the user's.
    m_restoring = true;
    setGeometry(placed);
    m_restoring = false;
}

void TfrmWordDesc::SavePlacement()
{
    if (m_role == WordDescRole::Secondary || m_restoring || !isVisible())
        return;
    m_placementTimer->stop();
    writePlacement(m_mode);
}

void TfrmWordDesc::flushPlacement()
{
    if (!m_placementTimer || !m_placementTimer->isActive())
        return;
    m_placementTimer->stop();
    writePlacement(m_pendingPlacementMode);
}

void TfrmWordDesc::writePlacement(int mode)
{
    if (x() == kParkedLeft || x() == 0 || y() == 0)
        return;
    const int savedWidth = ReadSavedWidth(kDefinitionCaption);
    const int savedHeight = ReadSavedHeight(kDefinitionCaption);
    const QSize size = SavableSize(this->size(), savedWidth);
    if (mode == kModeTranslation && size.width() == savedWidth && size.height() == savedHeight)
        return;
    if (size != this->size()) {
        m_restoring = true;
        resize(size);
        m_restoring = false;
    }
    try {
        SaveWindowPlacement(*m_placement, mode);
    } catch (const SettingsWriteError& e) {
        // Placement is a convenience: a read-only settings file only loses it.
        ReportError(e);
    }
}

void TfrmWordDesc::PullBackOnScreen()
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect pulled = PulledBackOnScreen(geometry(), s->geometry().size(), m_toolbar->width());
    if (pulled.topLeft() != pos()) {
        m_restoring = true;
        move(pulled.topLeft());
        m_restoring = false;
    }
}

void TfrmWordDesc::savePlacementAfterChange()
{
    if (m_restoring || !isVisible())
        return;
    PullBackOnScreen();
    if (m_role != WordDescRole::Secondary) {
        // Saved under the mode of the change, even if the mode changes meanwhile.
        m_pendingPlacementMode = m_mode;
        m_placementTimer->start();
    }
    emit geometryChangedByUser();
}

} // namespace mivo
