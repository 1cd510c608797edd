/*
 * Builds, writes, checks and removes the XDG autostart entry that starts the hook helper at login.
 * The text is made in one place, AutostartEntryText, which both writing and checking use, so
 * AutostartEntryStarts is true only when the file matches, character for character, what
 * WriteAutostartEntry would write now. Exec is escaped in two layers: each argument for the Exec
 * quoting rules, then the whole line as a string value.
 */
#include "platform/autostartEntry.h"

#include "config/regularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// A value of type string: backslash and control characters escaped.
QString escapeString(const QString& value)
{
    QString out;
    for (const QChar c : value) {
        // A newline in a path becomes the two characters backslash and n, so it can never end the
        // Exec or Path line and start a key of its own.
        if (c == u'\\')
            out += u"\\\\"_s;
        else if (c == u'\n')
            out += u"\\n"_s;
        else if (c == u'\r')
            out += u"\\r"_s;
        else if (c == u'\t')
            out += u"\\t"_s;
        else
            out += c;
    }
    return out;
}

// One Exec argument: quoted, with the reserved characters escaped inside the
// quotes, and '%' doubled so it is never a field code.
QString execArgument(const QString& argument)
{
    QString quoted = u"\""_s;
    for (const QChar c : argument) {
        // Example: the argument a$b%c becomes "a\$b%%c".
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

} // namespace

QString AutostartEntryPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + u"/.config"_s;
    return QDir::cleanPath(base) + u"/autostart/mivh.desktop"_s;
}

QString AutostartEntryText(const QString& helperExecutable, const QString& programFolder)
{
    // /usr/bin/env sets MIVO_PROGRAM_DIR for the helper; the whole assignment is one quoted
    // argument, so spaces in the folder stay part of it.
    const QString exec = execArgument(u"/usr/bin/env"_s) + u' ' +
                         execArgument(u"MIVO_PROGRAM_DIR="_s + programFolder) + u' ' +
                         execArgument(helperExecutable);
    return u"[Desktop Entry]\n"
           u"Type=Application\n"
           u"Name=Mivo\n"
           u"Comment=Mivo is awesome!\n"_s +
           u"Exec="_s + escapeString(exec) + u'\n' + u"Path="_s + escapeString(programFolder) +
           u"\n"
           u"Terminal=false\n"
           u"NoDisplay=true\n"
           u"X-GNOME-Autostart-enabled=true\n"_s;
}

bool WriteAutostartEntry(const QString& helperExecutable, const QString& programFolder,
                         QString* error)
{
    const QString path = AutostartEntryPath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = u"Cannot create "_s + folder;
        return false;
    }
    QSaveFile file(path);
    const QByteArray text = AutostartEntryText(helperExecutable, programFolder).toUtf8();
    // QSaveFile writes a temporary file and renames it over the path only on commit, so a failed
    // or short write leaves any older entry whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        if (error)
            *error = u"Cannot write "_s + path + u": "_s + file.errorString();
        return false;
    }
    return true;
}

bool AutostartEntryStarts(const QString& helperExecutable, const QString& programFolder)
{
    QByteArray text;
    // Any status other than Ok, a file that is not regular among them, counts as an entry that
    // does not start this helper.
    if (ReadRegularFile(AutostartEntryPath(), 64 * 1024, text) != RegularFileStatus::Ok)
        return false;
    return QString::fromUtf8(text) == AutostartEntryText(helperExecutable, programFolder);
}

bool RemoveAutostartEntry(QString* error)
{
    const QString path = AutostartEntryPath();
    const QFileInfo info(path);
    // A dangling symlink reports exists() as false yet still occupies the path, so it is removed
    // too.
    if (!info.exists() && !info.isSymLink())
        return true;
    QFile file(path);
    if (!file.remove()) {
        if (error)
            *error = u"Cannot remove "_s + path + u": "_s + file.errorString();
        return false;
    }
    return true;
}

} // namespace mivo
