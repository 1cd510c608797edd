/*
 * Holds the status bar shared by the browsing windows and reloads the list each time the window is
 * shown; the list itself is loaded by the derived window's LoadTable.
 */
#include "ui/browse/rowIdBrowser.h"

#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace mivo {

TRowIdBrowser::TRowIdBrowser(QWidget* parent)
    : QWidget(parent, Qt::Window), m_statusBarDM(new QStatusBar(this))
{
    m_statusBarDM->setObjectName(u"statusBarDM"_s);
    m_statusBarDM->setSizeGripEnabled(false);
}

QString TRowIdBrowser::statusText() const
{
    return m_statusBarDM->currentMessage();
}

void TRowIdBrowser::SetStatus(const QString& text)
{
    m_statusBarDM->showMessage(text);
}

void TRowIdBrowser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs on every show, including when a hidden window is shown again, so the list always
    // reflects the current condition.
    LoadTable();
}

} // namespace mivo
