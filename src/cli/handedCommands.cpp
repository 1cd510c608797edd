/*
 * Holds the commands that sibling executables run: each pairs its help texts with the name of the
 * program that runs it. Lookups go by command name. HandOver replaces this process with that
 * program, taken from this executable's folder and given main's own arguments. Only when the
 * replacement fails does control come back, with an error line and exit code 3.
 */
#include "cli/handedCommands.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <cstring>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace mivo::cli {

namespace {

struct Handed
{
    CommandInfo texts;
    QString program;
};

// Asked for while other files register their commands: everything here is
// made on first use.
const QList<Handed>& handed()
{
    // Function-local statics are built on their first use. A registration in another file can
    // therefore call handed() during static initialisation, whatever order the files are
    // initialised in.
    static const QString media = u"mivo-cli-media"_s;
    static const QString import = u"mivo-cli-import"_s;
    // The run and handOver members are left empty here; the registration in handOver.cpp fills in
    // handOver for each entry.
    static const QList<Handed> list = {
        {{u"import"_s,
          u"--format stardict|dictd|dsl|tab|fvdp|mdict --name TÊN "
          u"[--regcode MÃ --email E-MAIL] FILE_NGUỒN  hoặc  --format xls|xlsx|ods FILE"_s,
          u"nhập một từ điển vào dic/TÊN.dic và thêm vào danh sách từ điển (MDict .mdx "
          u"mã hóa cho người đăng ký: --regcode và --email); một bảng "
          u"tính (mỗi sheet một chủ đề, cột word, meaning, phonetic, pos, sample, note) "
          u"vào từ điển \"Cá nhân\""_s,
          {},
          {}},
         import},
        {{u"play"_s,
          u"WORD [--out TỆP]"_s,
          u"phát âm một từ như Mivo (kho âm thanh, dịch vụ, hoặc giọng đọc); --out: ghi ra tệp "
          u"âm thanh thay vì phát"_s,
          {},
          {}},
         media},
        {{u"speak"_s,
          u"VĂN_BẢN [--voice 1|2|3] [--out TỆP.wav] | --list"_s,
          u"đọc văn bản bằng giọng của ô giọng đọc (--out: ghi tệp WAV bằng espeak-ng; "
          u"--list: các giọng có trên máy)"_s,
          {},
          {}},
         media},
        {{u"translate"_s,
          u"TEXT"_s,
          u"dịch một câu tiếng Việt sang tiếng Anh bằng dịch vụ dịch máy (TranslateApiUrl, "
          u"TranslateApiKey trong Mivo.ini)"_s,
          {},
          {}},
         media},
    };
    return list;
}

} // namespace

QStringList HandedCommandNames()
{
    QStringList names;
    for (const Handed& h : handed())
        names.append(h.texts.name);
    return names;
}

// Meant for names taken from HandedCommandNames.
CommandInfo HandedCommand(const QString& name)
{
    for (const Handed& h : handed()) {
        if (h.texts.name == name)
            return h.texts;
    }
    Q_UNREACHABLE();
    return {};
}

QString HandingProgram(const QString& name)
{
    for (const Handed& h : handed()) {
        if (h.texts.name == name)
            return h.program;
    }
    // An unknown name gives an empty QString.
    return QString();
}

QString SiblingProgramPath(const QString& program)
{
    // Always this executable's own folder; PATH is not searched.
    return QCoreApplication::applicationDirPath() + u'/' + program;
}

int HandOver(const QString& program, char* argv[])
{
    // The QByteArray holds the encoded path while execv runs, since argv[0] points into it.
    const QByteArray path = QFile::encodeName(SiblingProgramPath(program));
    // The arguments as they came, never through a shell.
    argv[0] = const_cast<char*>(path.constData());
    ::execv(path.constData(), argv);
    // execv returns only when it failed; errno is saved before the stream output can change it.
    const int error = errno;
    QTextStream err(stderr);
    err << u"Không chạy được %1 (%2): cài lại Mivo."_s.arg(
               QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(error)))
        << Qt::endl;
    // The same code RunCommandLine returns for a failure that is not a usage error.
    return 3;
}

} // namespace mivo::cli
