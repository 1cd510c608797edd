/*
 * Implements Dialogs for a terminal. Messages and status lines go to the given error stream
 * without carriage returns, with a Vietnamese prefix for errors and warnings. Every question
 * prints its text and answers false. chooseFolder returns an empty path.
 */
#include "cli/consoleDialogs.h"

using namespace Qt::StringLiterals;

namespace mivo::cli {

namespace {

QString prefix(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return u"Lỗi: "_s;
    case MessageKind::Warning:
        return u"Cảnh báo: "_s;
    case MessageKind::Information:
    // Information and plain messages are printed without a prefix.
    case MessageKind::Plain:
        break;
    }
    return {};
}

// Stored messages use "\n\r"; a terminal only wants the line feed.
QString forTerminal(const QString& text)
{
    QString t = text;
    t.remove(u'\r');
    return t;
}

} // namespace

void ConsoleDialogs::showMessage(MessageKind kind, const QString& text)
{
    m_err << prefix(kind) << forTerminal(text) << Qt::endl;
}

bool ConsoleDialogs::askOkCancel(MessageKind kind, const QString& text)
{
    showMessage(kind, text);
    return false;
}

bool ConsoleDialogs::askYesNo(MessageKind kind, const QString& text)
{
    showMessage(kind, text);
    return false;
}

QString ConsoleDialogs::chooseFolder(const QString&)
{
    return {};
}

// The tone is ignored; status text is printed like a plain message.
void ConsoleDialogs::showStatus(const QString& text, StatusTone)
{
    m_err << forTerminal(text) << Qt::endl;
}

} // namespace mivo::cli
