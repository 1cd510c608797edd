/*
 * Checks every row of kKeyTable, which gives each typed setting a section, key name, type and
 * default. The helpers turn a row into comparable text. readAsText does the typed read and formats
 * it as the file would hold it, and defaultAsText formats the row's default the same way.
 * sampleFor picks a valid stored value other than the default, and sampleReadAs gives what that
 * value reads back as. The tests show that reads without a file give defaults, a key is found only
 * in its own section, typed writes store the file's encoding, and malformed text of each type
 * reads as the default.
 */
#include "configFixture.h"

#include "config/colors.h"
#include "config/preferences.h"
#include "config/settings.h"
#include "config/settingsTable.h"

#include <QDate>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace mivo;
using namespace mivo::settings;

namespace {

// Turns the table's string views into QString for comparisons and messages.
QString text(std::u16string_view view)
{
    return QStringView(view).toString();
}

// A label such as "[Section] Name", used in failure messages and, case-folded, to find duplicates.
QString keyName(const KeySpec& spec)
{
    return u'[' + text(spec.section) + u"] "_s + text(spec.name);
}

// What the typed read of a row gives, as the file would hold it.
QString readAsText(const KeySpec& spec)
{
    // Counter and DailyCount are read through ReadInt like plain integers, so all three compare as
    // decimal text.
    switch (spec.type) {
    case Type::Bool:
        return BoolToText(ReadBool(spec.key));
    case Type::Int:
    case Type::Counter:
    case Type::DailyCount:
        return QString::number(ReadInt(spec.key));
    case Type::Color:
        return ColorToHex(ReadColor(spec.key));
    case Type::Text:
    case Type::Folder:
        return ReadText(spec.key);
    }
    return QString();
}

// The row's default in the same form.
QString defaultAsText(const KeySpec& spec)
{
    switch (spec.type) {
    case Type::Bool:
        return BoolToText(DefaultBool(spec.key));
    case Type::Int:
    case Type::Counter:
    case Type::DailyCount:
        return QString::number(DefaultInt(spec.key));
    case Type::Color:
        return ColorToHex(DefaultColor(spec.key));
    case Type::Text:
        return DefaultText(spec.key);
    // A Folder row's default is the program folder.
    case Type::Folder:
        return ProgramFolder();
    }
    return QString();
}

// A valid stored value other than the default, and what it reads as.
QString sampleFor(const KeySpec& spec)
{
    switch (spec.type) {
    case Type::Bool:
        // The opposite of the default, in the stored -1/0 form.
        return DefaultBool(spec.key) ? u"0"_s : u"-1"_s;
    case Type::Int:
        // 17, or the end of the range nearest to it (none holds its default there).
        return QString::number(std::clamp(17, spec.minimum, spec.maximum));
    case Type::Counter:
        // 17 unless that is the counter's default, then 18.
        return DefaultInt(spec.key) == 17 ? u"18"_s : u"17"_s;
    case Type::DailyCount:
        // A count dated today, stored as "count|date", reads back as the bare count 17.
        return u"17|"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    case Type::Color:
        // The six-digit form that WriteColor stores for MakeColor(0xA1, 0xB2, 0xC3), as the
        // typed-write test confirms.
        return u"A1B2C3"_s;
    case Type::Text:
    case Type::Folder:
        return u"giá trị của "_s + text(spec.name);
    }
    return QString();
}

QString sampleReadAs(const KeySpec& spec)
{
    // Only DailyCount reads back differently from how it is stored.
    return spec.type == Type::DailyCount ? u"17"_s : sampleFor(spec);
}

using SettingsTableTest = test::ProgramFolderTest;

TEST_F(SettingsTableTest, EveryKeyIsNamedOnceAndReadsItsDefaultWithoutAFile)
{
    QSet<QString> names;
    for (const KeySpec& spec : kKeyTable) {
        // Names must be unique without regard to case, since file lookups ignore case.
        EXPECT_FALSE(names.contains(keyName(spec).toCaseFolded())) << keyName(spec).toStdString();
        names.insert(keyName(spec).toCaseFolded());
        // No file exists, so every typed read must give its default.
        EXPECT_EQ(readAsText(spec), defaultAsText(spec)) << keyName(spec).toStdString();
    }
    // The table holds Key::Count distinct names.
    EXPECT_EQ(names.size(), int(Key::Count));
    // Reads alone must not create the settings file.
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath()));
}

TEST_F(SettingsTableTest, EveryKeyIsReadFromItsOwnSection)
{
    for (const KeySpec& spec : kKeyTable) {
        const QByteArray line = text(spec.name).toUtf8() + '=' + sampleFor(spec).toUtf8() + '\n';
        // The same key in another section is not this key.
        const QByteArray elsewhere =
            spec.section == u"Preferences" ? "[Settings]\n" : "[Preferences]\n";
        // Written under the other section, the sample must leave the read at its default.
        writeIni(elsewhere + line);
        EXPECT_EQ(readAsText(spec), defaultAsText(spec)) << keyName(spec).toStdString();
        // The upper-cased header checks that section matching ignores case.
        writeIni('[' + text(spec.section).toUpper().toUtf8() + "]\n" + line);
        EXPECT_EQ(readAsText(spec), sampleReadAs(spec)) << keyName(spec).toStdString();
    }
}

TEST_F(SettingsTableTest, TypedWritesStoreTheFilesEncoding)
{
    for (const KeySpec& spec : kKeyTable) {
        // Each row starts with no file, so earlier rows cannot affect it.
        QFile::remove(SettingsFilePath());
        switch (spec.type) {
        case Type::Bool:
            WriteBool(spec.key, !DefaultBool(spec.key));
            break;
        case Type::Int:
        case Type::Counter:
        case Type::DailyCount:
            // Integers are written as the value the sample reads as; for DailyCount the write adds
            // today's date, so the stored text equals sampleFor.
            WriteInt(spec.key, sampleReadAs(spec).toInt());
            break;
        case Type::Color:
            WriteColor(spec.key, MakeColor(0xA1, 0xB2, 0xC3));
            break;
        case Type::Text:
        case Type::Folder:
            WriteText(spec.key, sampleFor(spec));
            break;
        }
        // Reading the raw text checks the stored form apart from the typed read.
        const QString stored = ReadSetting(text(spec.section), text(spec.name), QString());
        EXPECT_EQ(stored, sampleFor(spec)) << keyName(spec).toStdString();
        EXPECT_EQ(readAsText(spec), sampleReadAs(spec)) << keyName(spec).toStdString();
    }
}

TEST_F(SettingsTableTest, MalformedValuesOfEachTypeReadAsTheDefault)
{
    const struct
    {
        Type type;
        QStringList malformed;
    } cases[] = {
        {Type::Bool, {u"yes"_s, u"1x"_s, QString()}},
        {Type::Int, {u"abc"_s, u"1.5"_s, u"0x10"_s, QString(), u"99999999999999999999"_s}},
        {Type::Counter, {u"-5"_s, u"+4"_s, u"12a"_s, QString(), u"99999999999"_s}},
        {Type::DailyCount, {u"-3|"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s), u"1|2|3"_s}},
        {Type::Color, {u"GG0000"_s, QString(), u"3366"_s}},
    };
    // Each malformed value is tried on every row of its type. Counter rejects any sign, even "+",
    // and values too large for it.
    int checked = 0;
    for (const auto& c : cases) {
        for (const KeySpec& spec : kKeyTable) {
            if (spec.type != c.type)
                continue;
            for (const QString& value : c.malformed) {
                writeIni('[' + text(spec.section).toUtf8() + "]\n" + text(spec.name).toUtf8() +
                         '=' + value.toUtf8() + '\n');
                EXPECT_EQ(readAsText(spec), defaultAsText(spec))
                    << keyName(spec).toStdString() << '=' << value.toStdString();
                ++checked;
            }
        }
    }
    // Makes sure the loops ran over many rows instead of passing without checking anything.
    EXPECT_GT(checked, 100);
}

TEST_F(SettingsTableTest, DataDirIsTheProgramFolderOnlyWhenAbsent)
{
    // With no file, DataDir is the fixture's program folder.
    EXPECT_EQ(DataDir(), folder());
    writeIni("[Preferences]\nDataDir=\n");
    // A present but empty key stays empty and is not replaced by the program folder.
    EXPECT_EQ(DataDir(), QString());
    // SetDataDir stores the text as given, trailing slash included.
    SetDataDir(u"/srv/mivo/"_s);
    EXPECT_EQ(DataDir(), u"/srv/mivo/"_s);
}

} // namespace
