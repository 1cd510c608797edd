#pragma once

#include "platform/dialogs.h"

#include <functional>

class QWidget;

namespace mivo {

// Dialogs for the windows: message boxes with the program's title, the folder
// chooser, and the status badge reached through a callback the main window sets
// (until it is set, status texts are dropped).
class WidgetDialogs : public Dialogs
{
public:
    explicit WidgetDialogs(QWidget* parent = nullptr);

    void setParentWidget(QWidget* parent) { m_parent = parent; }
    void setStatusHandler(std::function<void(const QString&, StatusTone)> handler)
    {
        m_status = std::move(handler);
    }

    void showMessage(MessageKind kind, const QString& text) override;
    bool askOkCancel(MessageKind kind, const QString& text) override;
    bool askYesNo(MessageKind kind, const QString& text) override;
    QString chooseFolder(const QString& title) override;
    void showStatus(const QString& text, StatusTone tone) override;

private:
    QWidget* m_parent = nullptr;
    std::function<void(const QString&, StatusTone)> m_status;
};

} // namespace mivo
