#pragma once

#include "config/notice.h"
#include "platform/dialogs.h"

#include <QList>
#include <QString>

#include <optional>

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

    // Notices the way the windows show them: each in a box, or on the badge.
    void show(const Notices& notices);
    void showOnBadge(const Notices& notices);
    // Shows what a report carries (anything with notices) and hands it back.
    template <typename Report> Report noticed(Report report)
    {
        show(report.notices);
        return report;
    }

    // Whether a change was done, after showing its notice in a box.
    template <typename Change> bool shown(Change change)
    {
        if (change.notice)
            show({*change.notice});
        return change.done;
    }
    // Whether there is a notice, after showing it.
    bool shown(const std::optional<Notice>& notice)
    {
        if (notice)
            show({*notice});
        return notice.has_value();
    }

    // A history write's id, after showing its notices on the badge as the
    // lookup does.
    template <typename Write> qint64 written(Write write)
    {
        showOnBadge(write.notices);
        return write.id;
    }

    QList<Message> messages;
    QList<Status> statuses;
    QStringList folderTitles;

    bool okAnswer = true;
    bool yesAnswer = true;
    QString folderAnswer;
};

} // namespace mivo::test
