/*
 * Tests the text conversions behind stored settings and the helpers that read and write keys in
 * Mivo.ini. Booleans are written as -1 and 0. On reading, TextToBool accepts true or false in any
 * case, or a number where nonzero means true; anything else throws ConversionError, where
 * ParseBool returns an empty optional. Integer parsing takes decimal digits with an optional sign
 * and rejects the rest, with TextToInt and TextToIntInRange throwing and ParseInt64 returning
 * empty. ReadIntSetting gives its default for malformed text rather than throwing.
 */
#include "configFixture.h"

#include "config/configError.h"
#include "config/preferences.h"

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

using PreferencesTest = test::ProgramFolderTest;

TEST_F(PreferencesTest, BooleansAreWrittenAsMinusOneAndZeroAndReadBack)
{
    WritePreference(u"AutoRead"_s, BoolToText(true));
    WritePreference(u"LoopRead"_s, BoolToText(false));
    // Both keys go into a [Preferences] section created for them, with LF line endings.
    EXPECT_EQ(iniBytes(), QByteArray("[Preferences]\nAutoRead=-1\nLoopRead=0\n"));
    EXPECT_TRUE(TextToBool(ReadPreference(u"AutoRead"_s, QString())));
    EXPECT_FALSE(TextToBool(ReadPreference(u"LoopRead"_s, QString())));
    // An absent key yields the fallback passed in.
    EXPECT_EQ(ReadPreference(u"Absent"_s, u"fallback"_s), u"fallback"_s);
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
    // Numbers are judged by value: "00", "0.0" and "+0" are false, while "2.5" and "7" are true.
    for (const auto& c : accepted) {
        EXPECT_EQ(ParseBool(c.text), c.expected) << c.text.toStdString();
        EXPECT_EQ(TextToBool(c.text), c.expected) << c.text.toStdString();
    }
    // Only whole words or numbers count; partial words, trailing characters and empty text all
    // fail.
    for (const QString& text : {u"yes"_s, u"no"_s, u"on"_s, u"Truely"_s, u"1x"_s, QString()}) {
        EXPECT_FALSE(ParseBool(text).has_value()) << text.toStdString();
        EXPECT_THROW(TextToBool(text), ConversionError) << text.toStdString();
    }
}

TEST_F(PreferencesTest, IntegersAreStrictAndRangeChecked)
{
    const QString plain = u"-42"_s, signedText = u"+7"_s, big = u"70000"_s, huge = u"99999999999"_s,
                  word = u"abc"_s, space = u"1 2"_s, hex = u"0x10"_s, neg = u"-1"_s,
                  byte = u"255"_s, overByte = u"256"_s, floating = u"1.5"_s;
    EXPECT_EQ(TextToInt(plain), -42);
    EXPECT_EQ(TextToInt(signedText), 7);
    // 70000 parses, so TextToInt is not limited to 16 bits.
    EXPECT_EQ(TextToInt(big), 70000);
    EXPECT_EQ(TextToIntInRange(byte, 0, 255), 255);
    EXPECT_EQ(TextToIntInRange(byte, 0, 65535), 255);
    // Too big for TextToInt, yet within ParseInt64's 64-bit range.
    EXPECT_EQ(ParseInt64(huge), Q_INT64_C(99999999999));
    // Hex prefixes, inner blanks and fractions are rejected, as is overflow.
    for (const QString& text : {huge, word, space, hex, floating})
        EXPECT_THROW(TextToInt(text), ConversionError) << text.toStdString();
    for (const QString& text : {word, space, hex, floating})
        EXPECT_FALSE(ParseInt64(text).has_value()) << text.toStdString();
    // Both ends of the range are inclusive: 255 passes in 0..255, while 256 and -1 fail.
    for (const QString& text : {overByte, neg, big, word})
        EXPECT_THROW(TextToIntInRange(text, 0, 255), ConversionError) << text.toStdString();
    // 70000 parses, but it exceeds 65535 and so fails.
    for (const QString& text : {big, neg, word})
        EXPECT_THROW(TextToIntInRange(text, 0, 65535), ConversionError) << text.toStdString();
    WriteIntSetting(u"Preferences"_s, u"Plain"_s, 12);
    EXPECT_EQ(ReadPreference(u"Plain"_s, QString()), u"12"_s);
}

TEST_F(PreferencesTest, OtherSectionsAndLenientIntegers)
{
    WriteSetting(u"Settings"_s, u"url"_s, u"https://example.org/"_s);
    WriteIntSetting(u"MIVO: Grammar"_s, u"Unit"_s, 4);
    // The same key name under [Preferences] is a separate entry from the one under [Settings].
    WritePreference(u"url"_s, u"other"_s);
    // Section and key lookups ignore case.
    EXPECT_EQ(ReadSetting(u"settings"_s, u"URL"_s, QString()), u"https://example.org/"_s);
    EXPECT_EQ(ReadIntSetting(u"MIVO: Grammar"_s, u"Unit"_s, 1), 4);
    WriteSetting(u"MIVO: Grammar"_s, u"Unit"_s, u"four"_s);
    // Non-numeric text yields the caller's default, 1, instead of an exception.
    EXPECT_EQ(ReadIntSetting(u"MIVO: Grammar"_s, u"Unit"_s, 1), 1);
    EXPECT_EQ(ReadPreference(u"url"_s, QString()), u"other"_s);
}

} // namespace
