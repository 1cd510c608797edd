#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QString>

namespace mivo::test {

// Records every message and answers questions with preset replies.
class RecordingDialogs : public Dialogs
{
public:
    struct Message
    {
        MessageKind kind;
        QString text;
    };
    struct Status
    {
        QString text;
        StatusTone tone;
    };

    void showMessage(MessageKind kind, const QString& text) override;
    bool askOkCancel(MessageKind kind, const QString& text) override;
    bool askYesNo(MessageKind kind, const QString& text) override;
    QString chooseFolder(const QString& title) override;
    void showStatus(const QString& text, StatusTone tone) override;

    QList<Message> messages;
    QList<Status> statuses;
    QStringList folderTitles;

    bool okAnswer = true;
    bool yesAnswer = true;
    QString folderAnswer;
};

} // namespace mivo::test
