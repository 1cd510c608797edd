#include "platform/capturedText.h"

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
    QFile file(folder + QLatin1StringView(kCapturedFileName));
    if (!file.exists())
        return std::nullopt;
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(kMaxCapturedBytes);
    file.close();
    file.remove();

    QString text = QString::fromUtf8(bytes);
    if (text.isEmpty())
        return QString();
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
