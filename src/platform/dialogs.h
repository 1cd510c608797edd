#pragma once

#include <QString>

namespace mivo {

enum class MessageKind
{
    Error,
    Warning,
    Information,
    Plain
};

// Tones of the status badge: success #0bb00b, notice #b312b3, warning #faa61a, error red.
enum class StatusTone
{
    Success,
    Notice,
    Warning,
    Error
};

// Every modal question or message of the program goes through this interface, so
// back-end code never raises a window and tests can answer without a person.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    virtual void showMessage(MessageKind kind, const QString& text) = 0;
    // True when the user answers OK.
    virtual bool askOkCancel(MessageKind kind, const QString& text) = 0;
    // True when the user answers Yes.
    virtual bool askYesNo(MessageKind kind, const QString& text) = 0;
    // The chosen folder, or an empty text when the user cancels.
    virtual QString chooseFolder(const QString& title) = 0;
    virtual void showStatus(const QString& text, StatusTone tone) = 0;
};

} // namespace mivo
