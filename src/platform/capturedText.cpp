/*
 * Turns the exchange file the helper leaves into lookup text, deleting the file so each capture is
 * taken once.
 */
#include "platform/capturedText.h"

#include "config/log.h"
#include "config/regularFile.h"

#include <QFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace mivo {

QString CleanCapturedText(QString text)
{
    text.replace(u'|', u' ');
    text.remove(QChar(u'\0'));
    return text;
}

std::optional<QString> TakeCapturedFile(const QString& folder)
{
    // The file name has no leading slash, so folder must already end with one.
    const QString path = folder + QLatin1StringView(kCapturedFileName);
    QByteArray bytes;
    switch (ReadRegularFile(path, kMaxCapturedBytes, bytes)) {
    case RegularFileStatus::Missing:
        return std::nullopt;
    case RegularFileStatus::NotRegular:
        // A FIFO or folder in its place is no capture; opening it could wait forever.
        WriteLog(u"clipboard.txt is not a regular file; the clipboard is read instead"_s);
        return std::nullopt;
    default:
        break;
    }
    // Reached for Ok and every other status except Missing and NotRegular, so a file that failed
    // to read is deleted as well.
    QFile::remove(path);

    QString text = QString::fromUtf8(bytes);
    if (text.isEmpty())
        return QString();
    // Example: "a\r\nb\n" splits into "a\r", "b" and ""; the empty last piece is dropped, the CR
    // chopped, giving "a\r\nb\r\n".
    QStringList lines = text.split(u'\n');
    if (lines.constLast().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return CleanCapturedText(lines.join(u"\r\n"_s) + u"\r\n"_s);
}

} // namespace mivo
