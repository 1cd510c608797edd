#pragma once

#include "platform/dialogs.h"

#include <QTextStream>

namespace mivo::cli {

// Messages of the stores go to standard error; questions get the safe answer
// (Cancel / No) because a terminal command never waits for a person.
class ConsoleDialogs : public Dialogs
{
public:
    explicit ConsoleDialogs(QTextStream& err) : m_err(err) {}

    void showMessage(MessageKind kind, const QString& text) override;
    bool askOkCancel(MessageKind kind, const QString& text) override;
    bool askYesNo(MessageKind kind, const QString& text) override;
    QString chooseFolder(const QString& title) override;
    void showStatus(const QString& text, StatusTone tone) override;

private:
    QTextStream& m_err;
};

} // namespace mivo::cli
