/*
 * Derives the drill program's paths from the program folder, the XDG data folder and two INI
 * files. PravoAppFolder holds App.ini, whose DataDir picks the folder of Pravo.ini and the user's
 * lessons. The lesson functions read the Lesson preference to choose a .dat or .snd file. Nothing
 * is cached, so each call reads the INI files again.
 */
#include "store/pravoSettings.h"

#include "config/configError.h"
#include "config/iniFile.h"
#include "config/programFolder.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// A lesson name is a file name inside its folder, never a path.
bool usableLessonName(const QString& lesson)
{
    // For example, "../x", "a/b", "." and an empty name are rejected, while "My lesson" is
    // accepted.
    return !lesson.isEmpty() && !lesson.contains(u'/') && lesson != u"."_s && lesson != u".."_s;
}

} // namespace

QString PravoProgramPath()
{
    return ProgramFolder() + u"pravo"_s;
}

bool PravoInstalled()
{
    const QFileInfo program(PravoProgramPath());
    // A folder or a non-executable file named pravo does not count.
    return program.isFile() && program.isExecutable();
}

QString PravoAppFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG rules ignore a relative value.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + u"/.local/share"_s;
    return withSlash(base) + u"Pravo/"_s;
}

bool CreatePravoAppFolder()
{
    return QDir().mkpath(PravoAppFolder());
}

QString PravoAppFolderError()
{
    return u"Rất tiếc! Vui lòng kiểm tra quyền người dùng. Pravo không thể tạo thư mục : "_s +
           PravoAppFolder();
}

QString PravoDataDir()
{
    const QString app = PravoAppFolder();
    const QString value =
        IniFile(app + u"App.ini"_s).readString(u"App"_s, u"DataDir"_s, app).trimmed();
    // A missing key, a blank value or a relative path all fall back to the app folder.
    if (value.isEmpty() || QDir::isRelativePath(value))
        return app;
    // cleanPath drops a trailing slash and resolves "." and ".." segments before exactly one slash
    // is added.
    QString folder = withSlash(QDir::cleanPath(value));
    // The check ignores case. "/data/pravo" becomes "/data/pravo/" and is kept, while "/data"
    // becomes "/data/Pravo/".
    if (!folder.toUpper().endsWith(u"PRAVO/"_s))
        folder += u"Pravo/"_s;
    return folder;
}

QString PravoSettingsFile()
{
    return PravoDataDir() + u"Pravo.ini"_s;
}

QString ReadPravoSetting(const QString& key, const QString& defaultValue)
{
    return IniFile(PravoSettingsFile()).readString(u"Preferences"_s, key, defaultValue);
}

bool WritePravoSetting(const QString& key, const QString& value)
{
    const QString file = PravoSettingsFile();
    // The settings folder is created first; false when it cannot be made.
    if (!QDir().mkpath(QFileInfo(file).path()))
        return false;
    try {
        IniFile(file).writeString(u"Preferences"_s, key, value);
        return true;
    } catch (const ConfigError&) {
        return false;
    }
}

QString CurrentLesson()
{
    return ReadPravoSetting(u"Lesson"_s, kDefaultLesson);
}

QString DefaultLessonFile()
{
    return ProgramFolder() + u"dat/"_s + kDefaultLesson + u".dat"_s;
}

QString CurrentLessonFile()
{
    const QString lesson = CurrentLesson();
    // The default lesson or an unusable name gives the shipped file without checking that it
    // exists.
    if (lesson == kDefaultLesson || !usableLessonName(lesson))
        return DefaultLessonFile();
    const QString file = PravoDataDir() + lesson + u".dat"_s;
    // A user lesson whose file is missing also falls back to the shipped default.
    return QFileInfo(file).isFile() ? file : DefaultLessonFile();
}

QString LessonSoundFileName(const QString& accent)
{
    const QString lesson = CurrentLesson();
    // Sound files always come from the program's dat/ folder, unlike user lesson files.
    return ProgramFolder() + u"dat/"_s + (usableLessonName(lesson) ? lesson : kDefaultLesson) +
           u"_"_s + accent + u".snd"_s;
}

} // namespace mivo
