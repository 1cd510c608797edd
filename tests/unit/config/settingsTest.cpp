/*
 * Checks every [Preferences] key through one table. Each entry pairs the key name with a getter
 * that renders the value as stored text, the default an empty folder must give and, for writable
 * keys, a setter. The table-driven tests write a settings file holding one key through the
 * fixture, then compare the getter's result, the written bytes and the lines added to Mivo.log.
 * Targeted cases then cover range clamping, the digit counters, the dated GoogleWords value, the
 * other sections and the cached Display() copy. Several tests reset Display() to a fresh
 * DisplaySettings at their end so that later tests start from its defaults.
 */
#include "configFixture.h"

#include "config/preferences.h"
#include "config/settings.h"

#include <QDate>

#include <algorithm>
#include <climits>
#include <functional>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

// Chooses the sample and the malformed values a key is tried with. Counter keys are integers read
// as plain digits, with no Spec range. Text keys have no malformed form at all.
enum class Kind
{
    Bool,
    Int,
    Counter,
    Color,
    Text
};

// One key of [Preferences]: its getter rendered as stored text, the default the
// getter must give on an empty file, its setter when the program writes it, and
// the range of an Int key.
struct KeyCase
{
    // Name as written in the file. For the Voice entries it is not the getter's name.
    QString key;
    Kind kind;
    // Returns the current value in the file's text form, so it can be compared directly with
    // defaultValue and with samples.
    std::function<QString()> get;
    // For INT_KEY this is the macro argument spelled out, so it must be plain decimal text.
    QString defaultValue;
    // Null for read-only keys and for ScrollHeight and Theme, which the setter test skips.
    std::function<void(const QString&)> set;
    // Only INT_KEY fills the range from settings::Spec. Other kinds keep the whole int range,
    // which only Int cases read.
    int minimum = INT_MIN;
    int maximum = INT_MAX;
};

// Gives the table and the getters one shared text form for booleans. sampleFor relies on that form
// being "0" or "-1".
QString boolText(bool b)
{
    return BoolToText(b);
}

// Used only on ASCII macro text: stringised names and literal defaults.
QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

// The key name is the getter's name, so a misspelt key cannot hide here.
#define BOOL_KEY(name, def)                                                                        \
    KeyCase                                                                                        \
    {                                                                                              \
        latin(#name), Kind::Bool, [] { return boolText(settings::name()); }, boolText(def),        \
            [](const QString& v) { settings::Set##name(TextToBool(v)); }                           \
    }
// Like BOOL_KEY but without a setter, so the read tests still cover the key while the setter test
// passes over it.
#define BOOL_KEY_READ_ONLY(name, def)                                                              \
    KeyCase                                                                                        \
    {                                                                                              \
        latin(#name), Kind::Bool, [] { return boolText(settings::name()); }, boolText(def),        \
            nullptr                                                                                \
    }
// The range comes from Spec of the Key enumerator with the same name, so samples and clamp
// expectations follow the program's own limits.
#define INT_KEY(name, def)                                                                         \
    KeyCase                                                                                        \
    {                                                                                              \
        latin(#name), Kind::Int, [] { return QString::number(settings::name()); }, latin(#def),    \
            [](const QString& v) { settings::Set##name(v.toInt()); },                              \
            settings::Spec(settings::Key::name).minimum,                                           \
            settings::Spec(settings::Key::name).maximum                                            \
    }
// The default is six hex digits and is compared with ColorToHex's output, so its case and length
// must match that form.
#define COLOR_KEY(name, def)                                                                       \
    KeyCase                                                                                        \
    {                                                                                              \
        latin(#name), Kind::Color, [] { return ColorToHex(settings::name()); }, latin(def),        \
            [](const QString& v) { settings::Set##name(HexToColor(v)); }                           \
    }
// The getter's string is compared as is, with no conversion.
#define TEXT_KEY(name, def)                                                                        \
    KeyCase                                                                                        \
    {                                                                                              \
        latin(#name), Kind::Text, [] { return settings::name(); }, latin(def),                     \
            [](const QString& v) { settings::Set##name(v); }                                       \
    }

// Built once, on first use, in a function-local static. The hand-written entries cover keys whose
// name or handling breaks the macro pattern: ScrollHeight and Theme have no setter, VoiceNN maps
// to Voice(n), and TotalLearned is a counter that can be written.
const QList<KeyCase>& allKeys()
{
    static const QList<KeyCase> keys = {
        // Lookup and display
        INT_KEY(AutoTotal, 30),
        INT_KEY(FuzzyTotal, 20),
        INT_KEY(FontSize, 100),
        INT_KEY(FormAlpha, 10),
        INT_KEY(FormDescAlpha, 0),
        BOOL_KEY(UseGoogleTranslate, true),
        BOOL_KEY(ShowInfoPanel, true),
        KeyCase{u"ScrollHeight"_s, Kind::Counter,
                [] { return QString::number(settings::ScrollHeight()); }, u"139"_s, nullptr},
        KeyCase{u"Theme"_s, Kind::Text, [] { return settings::Theme(); }, u"classic"_s, nullptr},
        COLOR_KEY(MeaningColor, "3366FF"),
        COLOR_KEY(ExampleColor, "111111"),
        COLOR_KEY(MeaningExampleColor, "666666"),
        BOOL_KEY(MeaningBold, false),
        BOOL_KEY(ExampleBold, false),
        BOOL_KEY(MeaningExampleBold, false),
        BOOL_KEY(MultiDisplayWord, true),
        INT_KEY(MultiSearchTimeBetween, 3),
        // Quick lookup
        BOOL_KEY_READ_ONLY(HotKeyEnabled, true),
        BOOL_KEY(GoogleTranslateEnabled, false),
        BOOL_KEY(DoubleClickEnabled, false),
        BOOL_KEY(DoubleCtrlEnabled, true),
        BOOL_KEY(CtrlRightMouseEnabled, true),
        BOOL_KEY(QuickRead, false),
        INT_KEY(KeyToggle, 0),
        INT_KEY(MivoToggle, 3),
        INT_KEY(MiniTranslateToggle, 0),
        BOOL_KEY(MiniTranslate, false),
        BOOL_KEY(MainTopMost, false),
        BOOL_KEY_READ_ONLY(ShowInput, false),
        BOOL_KEY(AutoCloseEnabled, true),
        BOOL_KEY(GoogleAutoCloseEnabled, true),
        BOOL_KEY(MultiSearchAutoCloseEnabled, false),
        BOOL_KEY(QuickViewAutoCloseEnabled, true),
        BOOL_KEY(ShowMeaning, true),
        BOOL_KEY(ShowSource, true),
        INT_KEY(QuickViewTop, 40),
        INT_KEY(QuickViewLeft, 70),
        INT_KEY(QuickViewWidth, 485),
        INT_KEY(QuickViewHeight, 300),
        // Speech, pronunciation and learning
        BOOL_KEY(AutoPronounce, false),
        BOOL_KEY(SoundLoop, true),
        BOOL_KEY(AutoRead, false),
        BOOL_KEY(LoopRead, false),
        BOOL_KEY(HighlightRead, true),
        KeyCase{u"Voice01"_s, Kind::Text, [] { return settings::Voice(1); }, QString(),
                [](const QString& v) { settings::SetVoice(1, v); }},
        KeyCase{u"Voice02"_s, Kind::Text, [] { return settings::Voice(2); }, QString(),
                [](const QString& v) { settings::SetVoice(2, v); }},
        KeyCase{u"Voice03"_s, Kind::Text, [] { return settings::Voice(3); }, QString(),
                [](const QString& v) { settings::SetVoice(3, v); }},
        BOOL_KEY(PravoRightAway, true),
        BOOL_KEY(ForceDisplayMiniTranslate, false),
        KeyCase{u"TotalLearned"_s, Kind::Counter,
                [] { return QString::number(settings::TotalLearned()); }, u"0"_s,
                [](const QString& v) { settings::SetTotalLearned(v.toInt()); }},
        TEXT_KEY(FavSongs, ""),
        // Start-up, storage and bookkeeping
        BOOL_KEY(AutoStart, true),
        BOOL_KEY(OptimizedMode, false),
        BOOL_KEY(FirstTime, true),
        TEXT_KEY(Build, ""),
        BOOL_KEY(IsTopMost, false),
        TEXT_KEY(Accent, ""),
        BOOL_KEY(SoundOffline, false),
        BOOL_KEY(ShowHelp, true),
    };
    return keys;
}

// A stored value the getter must return unchanged, different from the default.
QString sampleFor(const KeyCase& c)
{
    // Must differ from the key's default and survive a round trip through the setter, so a getter
    // that ignores the file cannot pass.
    switch (c.kind) {
    case Kind::Bool:
        // Flips to the other boolean text: a default of "0" gets "-1", anything else gets "0".
        return c.defaultValue == u"0"_s ? u"-1"_s : u"0"_s;
    case Kind::Int:
        // 17 is clamped into the key's range. For example, FontSize with range 50..300 gets "50",
        // and KeyToggle with range 0..2 gets "2"; both differ from the defaults 100 and 0.
        return QString::number(std::clamp(17, c.minimum, c.maximum));
    case Kind::Counter:
        return u"17"_s;
    case Kind::Color:
        // Uppercase, so the text matches ColorToHex after HexToColor reads it.
        return u"A1B2C3"_s;
    case Kind::Text:
        // Any fixed non-empty text works here, since the Text defaults are "classic" or empty.
        return u"Microsoft Zira - Female - en-US"_s;
    }
    // Reached only for a value outside the enum.
    return QString();
}

using SettingsTest = test::ProgramFolderTest;

// Nothing has been written yet, so every getter must fall back to its table default. GoogleWords
// and DataDir are not in the table and are checked separately.
TEST_F(SettingsTest, EveryKeyReadsItsDefaultWithoutAFile)
{
    for (const KeyCase& c : allKeys())
        EXPECT_EQ(c.get(), c.defaultValue) << c.key.toStdString();
    EXPECT_EQ(settings::GoogleWords(), 0);
    // With no file, the data folder is the fixture's program folder.
    EXPECT_EQ(settings::DataDir(), folder());
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath())); // reading creates nothing
}

TEST_F(SettingsTest, EveryGetterReadsItsOwnKey)
{
    for (const KeyCase& c : allKeys()) {
        // Each pass replaces the whole file with this one key. A getter that read another key's
        // name would see its default rather than the sample, and the two always differ.
        writeIni("[Preferences]\n" + c.key.toUtf8() + "=" + sampleFor(c).toUtf8() + "\n");
        EXPECT_EQ(c.get(), sampleFor(c)) << c.key.toStdString();
    }
}

TEST_F(SettingsTest, EverySetterWritesOnlyItsOwnKey)
{
    for (const KeyCase& c : allKeys()) {
        if (!c.set)
            continue;
        // Starting with no file makes the expected bytes exactly one header and one line, so a
        // setter that also wrote another key would show up as an extra line.
        QFile::remove(SettingsFilePath());
        // The sample passes through TextToBool, toInt or HexToColor and back out, so the stored
        // text must match the sample exactly.
        c.set(sampleFor(c));
        EXPECT_EQ(iniBytes(),
                  "[Preferences]\n" + c.key.toUtf8() + "=" + sampleFor(c).toUtf8() + "\n")
            << c.key.toStdString();
    }
}

// Lines of Mivo.log that name key.
int logLinesAbout(const QByteArray& log, const QString& key)
{
    // The leading space and the trailing =" keep one key from matching inside another. For
    // example, " AutoCloseEnabled=\"" does not match a line about GoogleAutoCloseEnabled, and "
    // FormAlpha=\"" does not match FormDescAlpha.
    const QByteArray needle = QByteArray(" ") + key.toUtf8() + "=\"";
    int count = 0;
    // Counts lines, not occurrences, so one line naming the key twice counts once.
    for (const QByteArray& line : log.split('\n'))
        count += line.contains(needle) ? 1 : 0;
    return count;
}

TEST_F(SettingsTest, MalformedValuesReadAsTheirDefaultsAndAreLoggedOnce)
{
    // An empty expectation: the key's default.
    struct Bad
    {
        QString stored;
        QString expected;
    };
    for (const KeyCase& c : allKeys()) {
        QList<Bad> bad;
        switch (c.kind) {
        case Kind::Bool:
            // Only recognised boolean texts are accepted; "yes" falls back to the default.
            bad = {{u"yes"_s, {}}};
            break;
        case Kind::Int:
            // A non-number and a fraction give the default. Values past 32 bits that still parse
            // as 64-bit numbers give the nearest end of the range instead.
            bad = {{u"abc"_s, {}},
                   {u"1.5"_s, {}},
                   {u"12345678901"_s, QString::number(c.maximum)},
                   {u"-12345678901"_s, QString::number(c.minimum)}};
            break;
        case Kind::Color:
            // A non-hex digit, empty text and too few digits all give the default colour.
            bad = {{u"GG0000"_s, {}}, {u""_s, {}}, {u"3366"_s, {}}};
            break;
        case Kind::Counter:
            // Counters take no sign, so "-5" is malformed rather than clamped.
            bad = {{u"-5"_s, {}}};
            break;
        // Any text is a valid Text value, so these keys have no cases.
        case Kind::Text:
            break;
        }
        for (const Bad& b : std::as_const(bad)) {
            const QString expected = b.expected.isEmpty() ? c.defaultValue : b.expected;
            // The log is cleared for each value, so the count covers only this one value.
            QFile::remove(path(u"Mivo.log"_s));
            writeIni("[Preferences]\n" + c.key.toUtf8() + "=" + b.stored.toUtf8() + "\n");
            // Three reads but a single expected log line: a given malformed value is reported
            // once, not on every read.
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(c.get(), expected)
                    << c.key.toStdString() << "=" << b.stored.toStdString();
            }
            EXPECT_EQ(logLinesAbout(readBytes(path(u"Mivo.log"_s)), c.key), 1)
                << c.key.toStdString() << "=" << b.stored.toStdString();
        }
    }
    QFile::remove(path(u"Mivo.log"_s));
    // Values sitting exactly on a range end (FormAlpha's maximum, QuickViewWidth's minimum,
    // QuickViewTop's minimum) must read unchanged and must not create the log.
    writeIni("[Preferences]\nFormAlpha=90\nQuickViewWidth=100\nQuickViewTop=-32768\n");
    EXPECT_EQ(settings::FormAlpha(), 90);
    EXPECT_EQ(settings::QuickViewWidth(), 100);
    EXPECT_EQ(settings::QuickViewTop(), -32768);
    EXPECT_FALSE(QFileInfo::exists(path(u"Mivo.log"_s))) << "valid values are not logged";
}

TEST_F(SettingsTest, NumbersOutsideTheirRangeReadAsTheNearestEndAndAreLoggedOnce)
{
    // The ranges of the preferences window; the toggles span their radio
    // values, the quick view what X11 can place.
    const struct
    {
        QString key;
        std::function<int()> get;
        QByteArray stored;
        // A 20-digit value overflows even 64 bits and reads as FontSize's default of 100, not 300.
        // An 11-digit value such as "99999999999" still clamps to the nearest end.
        int read;
        // False for values lying on a range end. Those read unchanged and add no log line.
        bool logged;
    } cases[] = {
        {u"FontSize"_s, settings::FontSize, "999999", 300, true},
        {u"FontSize"_s, settings::FontSize, "0", 50, true},
        {u"FontSize"_s, settings::FontSize, "50", 50, false},
        {u"FontSize"_s, settings::FontSize, "300", 300, false},
        {u"FontSize"_s, settings::FontSize, "99999999999999999999", 100, true}, // beyond 64 bits
        {u"AutoTotal"_s, settings::AutoTotal, "-5", 2, true},
        {u"AutoTotal"_s, settings::AutoTotal, "1000", 999, true},
        {u"FuzzyTotal"_s, settings::FuzzyTotal, "999999999", 32000, true},
        {u"FuzzyTotal"_s, settings::FuzzyTotal, "-1", 0, true},
        {u"FuzzyTotal"_s, settings::FuzzyTotal, "0", 0, false},
        {u"FormAlpha"_s, settings::FormAlpha, "91", 90, true},
        {u"FormDescAlpha"_s, settings::FormDescAlpha, "255", 90, true},
        {u"MultiSearchTimeBetween"_s, settings::MultiSearchTimeBetween, "0", 1, true},
        {u"MultiSearchTimeBetween"_s, settings::MultiSearchTimeBetween, "61", 60, true},
        {u"KeyToggle"_s, settings::KeyToggle, "-3", 0, true},
        {u"KeyToggle"_s, settings::KeyToggle, "7", 2, true},
        {u"MivoToggle"_s, settings::MivoToggle, "9", 4, true},
        {u"MiniTranslateToggle"_s, settings::MiniTranslateToggle, "99", 6, true},
        {u"QuickViewTop"_s, settings::QuickViewTop, "-99999", -32768, true},
        {u"QuickViewLeft"_s, settings::QuickViewLeft, "99999", 32767, true},
        {u"QuickViewWidth"_s, settings::QuickViewWidth, "0", 100, true},
        {u"QuickViewHeight"_s, settings::QuickViewHeight, "99999999999", 32767, true},
    };
    // The log is cleared per case, and each case reads three times, so the expected count also
    // proves the warning is not repeated.
    for (const auto& c : cases) {
        QFile::remove(path(u"Mivo.log"_s));
        writeIni("[Preferences]\n" + c.key.toUtf8() + "=" + c.stored + "\n");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.get(), c.read) << c.key.toStdString() << "=" << c.stored.constData();
        EXPECT_EQ(logLinesAbout(readBytes(path(u"Mivo.log"_s)), c.key), c.logged ? 1 : 0)
            << c.key.toStdString() << "=" << c.stored.constData();
    }
}

TEST_F(SettingsTest, IntegerWritesAreClampedToTheirRange)
{
    const struct
    {
        QString key;
        std::function<void(int)> set;
        std::function<int()> get;
        int written;
        int stored;
    } cases[] = {
        {u"FormAlpha"_s, settings::SetFormAlpha, settings::FormAlpha, 300, 90},
        {u"FormAlpha"_s, settings::SetFormAlpha, settings::FormAlpha, -4, 0},
        {u"AutoTotal"_s, settings::SetAutoTotal, settings::AutoTotal, 70000, 999},
        {u"FuzzyTotal"_s, settings::SetFuzzyTotal, settings::FuzzyTotal, 999999999, 32000},
        {u"FontSize"_s, [](int v) { settings::SetFontSize(v); }, settings::FontSize, 0, 50},
        {u"FontSize"_s, [](int v) { settings::SetFontSize(v); }, settings::FontSize, 120, 120},
        {u"KeyToggle"_s, settings::SetKeyToggle, settings::KeyToggle, -3, 0},
    };
    // The cases share one file, so each row overwrites the previous value. ReadPreference shows
    // that the clamped value, not the written one, is what is stored.
    for (const auto& c : cases) {
        c.set(c.written);
        EXPECT_EQ(c.get(), c.stored) << c.written;
        EXPECT_EQ(ReadPreference(c.key, QString()), QString::number(c.stored)) << c.written;
    }
    // The last FontSize row wrote 120, so SetFontSize also updates the cached Display() copy.
    EXPECT_EQ(settings::Display().fontSize, 120);
    // SetFontSize returns the value it actually stored: 70000 is clamped to 300.
    EXPECT_EQ(settings::SetFontSize(70000), 300);
    EXPECT_EQ(settings::Display().fontSize, 300);
    EXPECT_EQ(ReadPreference(u"FontSize"_s, QString()), u"300"_s);
    // Resets the shared copy so that later tests do not see fontSize 300.
    settings::Display() = settings::DisplaySettings();
}

TEST_F(SettingsTest, CountersFallBackOnAnythingButDigits)
{
    const struct
    {
        QByteArray stored;
        int scrollHeight;
        int totalLearned;
    } cases[] = {
        {"250", 250, 250},       {"0", 0, 0},    {"-5", 139, 0},     {"12a", 139, 0}, {"", 139, 0},
        {"99999999999", 139, 0}, {"+4", 139, 0}, {"\"42\"", 42, 42},
    };
    for (const auto& c : cases) {
        // Both counters get the same text. ScrollHeight falls back to 139 and TotalLearned to 0 on
        // anything but plain digits that fit in an int: "+4" has a sign and "99999999999" is too
        // large. The quoted "\"42\"" reads as 42, so double quotes around a value are not part of
        // it.
        writeIni("[Preferences]\nScrollHeight=" + c.stored + "\nTotalLearned=" + c.stored + "\n");
        EXPECT_EQ(settings::ScrollHeight(), c.scrollHeight) << c.stored.constData();
        EXPECT_EQ(settings::TotalLearned(), c.totalLearned) << c.stored.constData();
    }
}

TEST_F(SettingsTest, TotalLearnedIsWrittenOnlyAboveZero)
{
    // Zero and negative values write nothing, so the file is never created.
    settings::SetTotalLearned(0);
    settings::SetTotalLearned(-2);
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath()));
    settings::SetTotalLearned(5);
    // After 5 has been stored, setting 0 leaves it in place, so zero cannot reset the counter.
    settings::SetTotalLearned(0);
    EXPECT_EQ(settings::TotalLearned(), 5);
}

TEST_F(SettingsTest, GoogleWordsCountsOnlyToday)
{
    // Stored form is count|yyyy-MM-dd.
    const QByteArray today = QDate::currentDate().toString(u"yyyy-MM-dd"_s).toUtf8();
    const QByteArray yesterday =
        QDate::currentDate().addDays(-1).toString(u"yyyy-MM-dd"_s).toUtf8();
    const struct
    {
        QByteArray stored;
        int expected;
    } cases[] = {
        {"120|" + today, 120},
        {"120|" + yesterday, 0},
        {"12a|" + today, 0},
        {"120", 0},
        {"0", 0},
        {"|" + today, 0},
        {"120|" + today + "|x", 0},
        {"-3|" + today, 0},
    };
    for (const auto& c : cases) {
        writeIni("[Preferences]\nGoogleWords=" + c.stored + "\n");
        EXPECT_EQ(settings::GoogleWords(), c.expected) << c.stored.constData();
    }
    // The setter stamps today's date itself.
    settings::SetGoogleWords(7);
    EXPECT_EQ(ReadPreference(u"GoogleWords"_s, QString()).toUtf8(), "7|" + today);
    EXPECT_EQ(settings::GoogleWords(), 7);
}

TEST_F(SettingsTest, OtherSectionsHoldTheirDefaults)
{
    EXPECT_EQ(settings::StoreKey(), u"Mivo-Dict-Store-2019"_s);
    EXPECT_EQ(settings::SoundKey(), u"Mivo-Sound-Store-019"_s);
    EXPECT_EQ(settings::VendorUrl(), u"https://www.mivo.example/"_s);
    EXPECT_EQ(settings::BuildStamp(), u"20190914000000"_s);

    // StoreKey and SoundKey are read from [Security] and url from [Settings]. The same names under
    // [Preferences] are ignored.
    writeIni("[Security]\nStoreKey=site dictionaries\nSoundKey=site sounds\n"
             "[Settings]\nurl=https://dict.example.org/\n"
             "[Preferences]\nStoreKey=wrong section\nurl=wrong section\n");
    EXPECT_EQ(settings::StoreKey(), u"site dictionaries"_s);
    EXPECT_EQ(settings::SoundKey(), u"site sounds"_s);
    EXPECT_EQ(settings::VendorUrl(), u"https://dict.example.org/"_s);
}

TEST_F(SettingsTest, DisplayCopyIsLoadedOnceAndFollowsItsSetters)
{
    const QByteArray today = QDate::currentDate().toString(u"yyyy-MM-dd"_s).toUtf8();
    // Starts from a fresh copy so earlier tests cannot leak into it.
    settings::Display() = settings::DisplaySettings();
    // "-1" and "True" both load as true, and "0" as false.
    writeIni("[Preferences]\nFormAlpha=20\nFontSize=130\nGoogleWords=9|" + today +
             "\nMeaningColor=010203\nExampleBold=-1\nAutoCloseEnabled=0\nMainTopMost=True\n"
             "ShowSource=0\n[Settings]\nurl=https://dict.example.org/\n");
    // Reads the file once into the copy. Keys absent from the file, such as ExampleColor,
    // GoogleAutoCloseEnabled and ShowMeaning, get their getter defaults.
    settings::LoadDisplaySettings();
    // A reference to the shared object, so later loads and setters show through d.
    const settings::DisplaySettings& d = settings::Display();
    EXPECT_EQ(d.formAlpha, 20);
    EXPECT_EQ(d.fontSize, 130);
    EXPECT_EQ(d.googleWords, 9);
    EXPECT_EQ(d.meaningColor, MakeColor(1, 2, 3));
    EXPECT_EQ(d.exampleColor, HexToColor(u"111111"_s));
    EXPECT_TRUE(d.exampleBold);
    EXPECT_FALSE(d.meaningBold);
    EXPECT_FALSE(d.autoCloseEnabled);
    EXPECT_TRUE(d.googleAutoCloseEnabled);
    EXPECT_TRUE(d.mainTopMost);
    EXPECT_FALSE(d.showSource);
    EXPECT_TRUE(d.showMeaning);
    EXPECT_EQ(d.url, u"https://dict.example.org/"_s);

    // Later hand edits do not reach the copy; the setters do.
    writeIni("[Preferences]\nFontSize=80\n");
    EXPECT_EQ(d.fontSize, 130);
    // The setter writes the file and updates the copy together.
    settings::SetFontSize(150);
    EXPECT_EQ(d.fontSize, 150);
    EXPECT_EQ(settings::FontSize(), 150);

    // Malformed values load as their defaults, numbers past their range as its end.
    writeIni("[Preferences]\nFontSize=90\nFormAlpha=300\nMeaningColor=blue\nExampleBold=yes\n");
    // A second load replaces every value again. FontSize 90 lies inside its range; FormAlpha 300
    // clamps to 90; "blue" and "yes" give their defaults.
    settings::LoadDisplaySettings();
    EXPECT_EQ(d.fontSize, 90);
    EXPECT_EQ(d.formAlpha, 90);
    EXPECT_EQ(d.meaningColor, HexToColor(u"3366FF"_s));
    EXPECT_FALSE(d.exampleBold);
    settings::Display() = settings::DisplaySettings();
}

TEST_F(SettingsTest, DisplayCopyDefaultsMatchTheGetters)
{
    // Poisons a field so that the check below proves the load overwrote it.
    settings::Display().fontSize = 1;
    settings::LoadDisplaySettings();
    // With no file, the loaded copy must equal DisplaySettings' own initialisers, which ties the
    // struct defaults to the getter defaults.
    const settings::DisplaySettings loaded = settings::Display();
    const settings::DisplaySettings built;
    EXPECT_EQ(loaded.formAlpha, built.formAlpha);
    EXPECT_EQ(loaded.fontSize, built.fontSize);
    EXPECT_EQ(loaded.meaningColor, built.meaningColor);
    EXPECT_EQ(loaded.exampleColor, built.exampleColor);
    EXPECT_EQ(loaded.meaningExampleColor, built.meaningExampleColor);
    EXPECT_EQ(loaded.autoCloseEnabled, built.autoCloseEnabled);
    EXPECT_EQ(loaded.multiSearchAutoCloseEnabled, built.multiSearchAutoCloseEnabled);
    EXPECT_EQ(loaded.quickViewAutoCloseEnabled, built.quickViewAutoCloseEnabled);
    EXPECT_EQ(loaded.highlightRead, built.highlightRead);
    EXPECT_EQ(loaded.url, built.url);
    // Also ties both to the table default of FontSize.
    EXPECT_EQ(loaded.fontSize, 100);
    settings::Display() = settings::DisplaySettings();
}

} // namespace
