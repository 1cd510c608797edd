/*
 * Keeps the help texts of the sound, voice and translation commands and hands their runs to
 * mivo-cli-media, found beside this executable. MediaCommandNames and MediaCommand read one shared
 * static table. HandOverToMediaProgram replaces the process through execv with the arguments as
 * given, and it writes a message only when the exec fails.
 */
#include "cli/mediaCommands.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <cstring>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace mivo::cli {

namespace {

const QList<CommandInfo>& texts()
{
    // Built on the first call and kept until exit; the last two fields are left empty, so these
    // entries carry names and help texts only.
    static const QList<CommandInfo> list = {
        {u"play"_s,
         u"WORD [--out TỆP]"_s,
         u"phát âm một từ như Mivo (kho âm thanh, dịch vụ, hoặc giọng đọc); --out: ghi ra tệp "
         u"âm thanh thay vì phát"_s,
         {},
         {}},
        {u"speak"_s,
         u"VĂN_BẢN [--voice 1|2|3] [--out TỆP.wav] | --list"_s,
         u"đọc văn bản bằng giọng của ô giọng đọc (--out: ghi tệp WAV bằng espeak-ng; "
         u"--list: các giọng có trên máy)"_s,
         {},
         {}},
        {u"translate"_s,
         u"TEXT"_s,
         u"dịch một câu tiếng Việt sang tiếng Anh bằng dịch vụ dịch máy (TranslateApiUrl, "
         u"TranslateApiKey trong Mivo.ini)"_s,
         {},
         {}},
    };
    return list;
}

} // namespace

QStringList MediaCommandNames()
{
    QStringList names;
    for (const CommandInfo& c : texts())
        names.append(c.name);
    return names;
}

CommandInfo MediaCommand(const QString& name)
{
    for (const CommandInfo& c : texts()) {
        if (c.name == name)
            return c;
    }
    // Only names taken from MediaCommandNames may be passed.
    Q_UNREACHABLE();
    return {};
}

QString MediaProgramPath()
{
    return QCoreApplication::applicationDirPath() + u"/mivo-cli-media"_s;
}

int HandOverToMediaProgram(char* argv[])
{
    // The byte array must outlive execv, because argv[0] points into its buffer.
    const QByteArray path = QFile::encodeName(MediaProgramPath());
    // The arguments as they came, never through a shell.
    argv[0] = const_cast<char*>(path.constData());
    ::execv(path.constData(), argv);
    // errno is saved at once, before the stream output can change it.
    const int error = errno;
    QTextStream err(stderr);
    err << u"Không chạy được %1 (%2): cài lại Mivo."_s.arg(
               QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(error)))
        << Qt::endl;
    // Exit code 3 means the media program could not be started.
    return 3;
}

} // namespace mivo::cli
