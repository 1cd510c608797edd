#include "configFixture.h"

#include "config/configError.h"
#include "config/preferences.h"

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

using PreferencesTest = test::ProgramFolderTest;

TEST_F(PreferencesTest, BooleansAreWrittenAsMinusOneAndZeroAndReadBack)
{
    WriteBoolPreference(u"AutoRead"_s, true);
    WriteBoolPreference(u"LoopRead"_s, false);
    EXPECT_EQ(iniBytes(), QByteArray("[Preferences]\nAutoRead=-1\nLoopRead=0\n"));
    EXPECT_TRUE(ReadBoolPreference(u"AutoRead"_s, false));
    EXPECT_FALSE(ReadBoolPreference(u"LoopRead"_s, true));
    EXPECT_TRUE(ReadBoolPreference(u"Absent"_s, true));
    EXPECT_FALSE(ReadBoolPreference(u"Absent"_s, false));
}

TEST_F(PreferencesTest, BooleanTextForms)
{
    const struct
    {
        QString text;
        bool expected;
    } accepted[] = {
        {u"True"_s, true}, {u"TRUE"_s, true}, {u"false"_s, false}, {u"False"_s, false},
        {u"1"_s, true},    {u"-1"_s, true},   {u"0"_s, false},     {u"00"_s, false},
        {u"0.0"_s, false}, {u"2.5"_s, true},  {u"+0"_s, false},    {u"7"_s, true},
    };
    for (const auto& c : accepted) {
        writeIni("[Preferences]\nFlag=" + c.text.toUtf8() + "\n");
        EXPECT_EQ(ReadBoolPreference(u"Flag"_s, !c.expected), c.expected) << c.text.toStdString();
    }
    for (const QString& text : {u"yes"_s, u"no"_s, u"on"_s, u"Truely"_s, u"1x"_s, QString()}) {
        writeIni("[Preferences]\nFlag=" + text.toUtf8() + "\n");
        EXPECT_THROW(ReadBoolPreference(u"Flag"_s, true), ConversionError) << text.toStdString();
    }
}

TEST_F(PreferencesTest, IntegersAreStrictAndRangeChecked)
{
    writeIni("[Preferences]\n"
             "Plain=-42\nSigned=+7\nBig=70000\nHuge=99999999999\nWord=abc\nSpace=1 2\n"
             "Hex=0x10\nNeg=-1\nByte=255\nOverByte=256\nFloat=1.5\n");
    EXPECT_EQ(ReadIntPreference(u"Plain"_s, 0), -42);
    EXPECT_EQ(ReadIntPreference(u"Signed"_s, 0), 7);
    EXPECT_EQ(ReadIntPreference(u"Big"_s, 0), 70000);
    EXPECT_EQ(ReadInt8Preference(u"Byte"_s, 0), 255);
    EXPECT_EQ(ReadInt16Preference(u"Byte"_s, 0), 255);
    EXPECT_EQ(ReadIntPreference(u"Absent"_s, 13), 13);
    for (const QString& key : {u"Huge"_s, u"Word"_s, u"Space"_s, u"Hex"_s, u"Float"_s})
        EXPECT_THROW(ReadIntPreference(key, 0), ConversionError) << key.toStdString();
    for (const QString& key : {u"OverByte"_s, u"Neg"_s, u"Big"_s, u"Word"_s})
        EXPECT_THROW(ReadInt8Preference(key, 0), ConversionError) << key.toStdString();
    for (const QString& key : {u"Big"_s, u"Neg"_s, u"Word"_s})
        EXPECT_THROW(ReadInt16Preference(key, 0), ConversionError) << key.toStdString();
    WriteIntPreference(u"Plain"_s, 12);
    EXPECT_EQ(ReadPreference(u"Plain"_s, QString()), u"12"_s);
}

TEST_F(PreferencesTest, OtherSectionsAndLenientIntegers)
{
    WriteSetting(u"Settings"_s, u"url"_s, u"https://example.org/"_s);
    WriteIntSetting(u"MIVO: Grammar"_s, u"Unit"_s, 4);
    WritePreference(u"url"_s, u"other"_s);
    EXPECT_EQ(ReadSetting(u"settings"_s, u"URL"_s, QString()), u"https://example.org/"_s);
    EXPECT_EQ(ReadIntSetting(u"MIVO: Grammar"_s, u"Unit"_s, 1), 4);
    WriteSetting(u"MIVO: Grammar"_s, u"Unit"_s, u"four"_s);
    EXPECT_EQ(ReadIntSetting(u"MIVO: Grammar"_s, u"Unit"_s, 1), 1);
    EXPECT_EQ(ReadPreference(u"url"_s, QString()), u"other"_s);
}

} // namespace
