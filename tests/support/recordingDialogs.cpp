/*
 * Implements the Dialogs calls by appending what would be shown to the public lists and returning
 * the preset answers. show and showOnBadge turn each notice into a box message with its severity,
 * or a badge status with its tone.
 */
#include "recordingDialogs.h"

#include "dispatch/noticeText.h"

namespace mivo::test {

void RecordingDialogs::show(const Notices& notices)
{
    for (const Notice& notice : notices)
        showMessage(NoticeSeverity(notice), NoticeText(notice));
}

void RecordingDialogs::showOnBadge(const Notices& notices)
{
    for (const Notice& notice : notices)
        showStatus(NoticeText(notice), NoticeTone(notice));
}

void RecordingDialogs::showMessage(MessageKind kind, const QString& text)
{
    messages.append({kind, text});
}

// Recorded like a message, then answered with okAnswer.
bool RecordingDialogs::askOkCancel(MessageKind kind, const QString& text)
{
    messages.append({kind, text});
    return okAnswer;
}

bool RecordingDialogs::askYesNo(MessageKind kind, const QString& text)
{
    messages.append({kind, text});
    return yesAnswer;
}

QString RecordingDialogs::chooseFolder(const QString& title)
{
    folderTitles.append(title);
    return folderAnswer;
}

void RecordingDialogs::showStatus(const QString& text, StatusTone tone)
{
    statuses.append({text, tone});
}

} // namespace mivo::test
