/*
 * Typed getters and setters over the key table. Each read looks up Spec(key) for section, name,
 * type and range, and fetches the raw text through IniFile. A missing key gives the key's default
 * silently; a value that cannot be used also gives the default and is logged once. Writes encode
 * with the preferences.h encodings and replace the file once per key. A macro block then generates
 * one named accessor per key. Setters of keys also held in DisplaySettings update Display() after
 * the file write succeeds.
 */
#include "config/settings.h"

#include "config/iniFile.h"
#include "config/log.h"
#include "config/preferences.h"
#include "config/programFolder.h"

#include <QDate>
#include <QMutex>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace mivo::settings {

namespace {

// Converts the key table's UTF-16 views into QStrings for IniFile.
QString text(std::u16string_view view)
{
    return QStringView(view).toString();
}

// The path is recomputed at each read, so an overridden program folder is followed. An empty
// optional means the key is absent, which is not the same as a key stored with an empty value.
std::optional<QString> stored(const KeySpec& spec)
{
    return IniFile(SettingsFilePath()).value(text(spec.section), text(spec.name));
}

// Lets SettingsWriteError from IniFile propagate, so a failed write stops the setter before any
// held copy changes.
void store(const KeySpec& spec, const QString& value)
{
    IniFile(SettingsFilePath()).writeString(text(spec.section), text(spec.name), value);
}

// A value that does not read as its type: one log line per file, key and
// value, however often the getter runs.
void logFallback(const KeySpec& spec, const QString& value, const QString& readAs)
{
    // The seen key joins the file path, section, key and value. A new bad value, or the same one
    // in another program folder, is logged again. The mutex guards the shared set across threads,
    // and WriteLog runs after the lock is released.
    static QMutex mutex;
    static QSet<QString> logged;
    const QString where = u'[' + text(spec.section) + u"] "_s + text(spec.name);
    {
        const QMutexLocker lock(&mutex);
        const QString seen = SettingsFilePath() + u'\n' + where + u'=' + value;
        if (logged.contains(seen))
            return;
        logged.insert(seen);
    }
    WriteLog(u"Mivo.ini "_s + where + u"=\""_s + value + u"\" cannot be used as it is; read as "_s +
             readAs);
}

// Local date text, used both when writing a daily count and when checking it, so both sides always
// use the same format.
QString today()
{
    return QDate::currentDate().toString(u"yyyy-MM-dd"_s);
}

} // namespace

// A missing key gives the default without a log. A value such as "yes" is logged, with the default
// written out as "-1" or "0".
bool ReadBool(Key key)
{
    const KeySpec& spec = Spec(key);
    const std::optional<QString> value = stored(spec);
    if (!value)
        return DefaultBool(key);
    if (const std::optional<bool> parsed = ParseBool(*value))
        return *parsed;
    logFallback(spec, *value, BoolToText(DefaultBool(key)));
    return DefaultBool(key);
}

int ReadInt(Key key)
{
    const KeySpec& spec = Spec(key);
    const std::optional<QString> value = stored(spec);
    if (!value)
        return DefaultInt(key);
    switch (spec.type) {
    case Type::Int:
        if (const std::optional<qint64> number = ParseInt64(*value)) {
            // Out-of-range numbers are clamped and logged, not rejected. For example, with a range
            // of 0..100, a stored "250" returns 100 and logs "read as 100". A text beyond 64 bits
            // fails ParseInt64 and falls through to the default.
            const int clamped = int(std::clamp<qint64>(*number, spec.minimum, spec.maximum));
            if (clamped != *number)
                logFallback(spec, *value, QString::number(clamped));
            return clamped;
        }
        break;
    // Counters skip the range clamp: any run of ASCII digits that fits an int is used, while "-3"
    // or "1e2" is logged and gives the default.
    case Type::Counter:
        if (IsDecimalNumber(*value))
            return value->toInt();
        break;
    case Type::DailyCount: {
        // Yesterday's count is no error: it simply does not count today.
        if (!value->contains(u'|'))
            return DefaultInt(key);
        // "7|" followed by today's date returns 7, and any other date gives the default. "7|a|b"
        // has three fields and is logged.
        const QStringList fields = value->split(u'|');
        if (fields.size() == 2 && IsDecimalNumber(fields.at(0)))
            return fields.at(1) == today() ? fields.at(0).toInt() : DefaultInt(key);
        break;
    }
    // Types with no integer reading are logged and give the default.
    default:
        break;
    }
    logFallback(spec, *value, QString::number(DefaultInt(key)));
    return DefaultInt(key);
}

Color ReadColor(Key key)
{
    const KeySpec& spec = Spec(key);
    const std::optional<QString> value = stored(spec);
    if (!value)
        return DefaultColor(key);
    if (const std::optional<Color> parsed = ParseColor(*value))
        return *parsed;
    logFallback(spec, *value, ColorToHex(DefaultColor(key)));
    return DefaultColor(key);
}

// Stored text is returned as it is, even when empty; no parsing means nothing here is ever logged.
// For a missing Folder key, ProgramFolder() is computed at call time.
QString ReadText(Key key)
{
    const KeySpec& spec = Spec(key);
    if (const std::optional<QString> value = stored(spec))
        return *value;
    return spec.type == Type::Folder ? ProgramFolder() : DefaultText(key);
}

void WriteBool(Key key, bool value)
{
    store(Spec(key), BoolToText(value));
}

// A daily count is stored as "N|today" without the range clamp. Every other type is clamped before
// storing, and the stored number is returned. For example, 300 with maximum 255 stores and returns
// 255.
int WriteInt(Key key, int value)
{
    const KeySpec& spec = Spec(key);
    if (spec.type == Type::DailyCount) {
        store(spec, QString::number(value) + u'|' + today());
        return value;
    }
    const int clamped = std::clamp(value, spec.minimum, spec.maximum);
    store(spec, QString::number(clamped));
    return clamped;
}

void WriteColor(Key key, Color value)
{
    store(Spec(key), ColorToHex(value));
}

void WriteText(Key key, const QString& value)
{
    store(Spec(key), value);
}

// --- The named accessors ----------------------------------------------------
// Each is named after its key (Key::name), so a name and its key cannot drift.

#define MIVO_GET(type, read, name)                                                                 \
    type name()                                                                                    \
    {                                                                                              \
        return read(Key::name);                                                                    \
    }
// MIVO_GET defines name() reading Key::name. MIVO_GET_SET adds SetName(type). MIVO_TEXT_GET_SET
// takes the text by const reference. The held variant writes the file before assigning
// Display().member, so a write that throws leaves the held copy unchanged.
#define MIVO_GET_SET(type, read, write, name)                                                      \
    MIVO_GET(type, read, name)                                                                     \
    void Set##name(type value)                                                                     \
    {                                                                                              \
        write(Key::name, value);                                                                   \
    }
#define MIVO_TEXT_GET_SET(name)                                                                    \
    MIVO_GET(QString, ReadText, name)                                                              \
    void Set##name(const QString& value)                                                           \
    {                                                                                              \
        WriteText(Key::name, value);                                                               \
    }
// Keys also held in DisplaySettings: the setter updates the held copy.
#define MIVO_GET_SET_HELD(type, read, write, name, member)                                         \
    MIVO_GET(type, read, name)                                                                     \
    void Set##name(type value)                                                                     \
    {                                                                                              \
        write(Key::name, value);                                                                   \
        Display().member = value;                                                                  \
    }

// Getters only; these keys have no setter here.
MIVO_GET(QString, ReadText, StoreKey)
MIVO_GET(QString, ReadText, SoundKey)
MIVO_GET(QString, ReadText, VendorUrl)
MIVO_GET(QString, ReadText, ServiceUrl)
MIVO_GET(QString, ReadText, TranslateApiUrl)
MIVO_GET(QString, ReadText, TranslateApiKey)

QString BuildStamp()
{
    // A fixed text, never read from the settings file.
    return u"20190914000000"_s;
}

MIVO_GET_SET(int, ReadInt, WriteInt, AutoTotal)
MIVO_GET_SET(int, ReadInt, WriteInt, FuzzyTotal)
MIVO_GET(int, ReadInt, FontSize)
MIVO_GET(int, ReadInt, FormAlpha)
MIVO_GET_SET(int, ReadInt, WriteInt, FormDescAlpha)
MIVO_GET_SET(bool, ReadBool, WriteBool, UseGoogleTranslate)
MIVO_GET_SET(bool, ReadBool, WriteBool, ShowInfoPanel)
MIVO_GET(int, ReadInt, ScrollHeight)
MIVO_GET(QString, ReadText, Theme)
MIVO_GET_SET_HELD(Color, ReadColor, WriteColor, MeaningColor, meaningColor)
MIVO_GET_SET_HELD(Color, ReadColor, WriteColor, ExampleColor, exampleColor)
MIVO_GET_SET_HELD(Color, ReadColor, WriteColor, MeaningExampleColor, meaningExampleColor)
MIVO_GET_SET_HELD(bool, ReadBool, WriteBool, MeaningBold, meaningBold)
MIVO_GET_SET_HELD(bool, ReadBool, WriteBool, ExampleBold, exampleBold)
MIVO_GET_SET_HELD(bool, ReadBool, WriteBool, MeaningExampleBold, meaningExampleBold)
MIVO_GET_SET(bool, ReadBool, WriteBool, MultiDisplayWord)
MIVO_GET_SET(int, ReadInt, WriteInt, MultiSearchTimeBetween)

// The held copy keeps what was stored, after the range clamp.
int SetFontSize(int value)
{
    // Storing WriteInt's result keeps the held font size equal to the clamped value in the file,
    // not the value asked for.
    Display().fontSize = WriteInt(Key::FontSize, value);
    return Display().fontSize;
}

void SetFormAlpha(int value)
{
    Display().formAlpha = WriteInt(Key::FormAlpha, value);
}

// Getter only; the following keys of this block have setters.
MIVO_GET(bool, ReadBool, HotKeyEnabled)
MIVO_GET_SET(bool, ReadBool, WriteBool, GoogleTranslateEnabled)
MIVO_GET_SET(bool, ReadBool, WriteBool, DoubleClickEnabled)
MIVO_GET_SET(bool, ReadBool, WriteBool, DoubleCtrlEnabled)
MIVO_GET_SET(bool, ReadBool, WriteBool, CtrlRightMouseEnabled)
MIVO_GET_SET(bool, ReadBool, WriteBool, QuickRead)
MIVO_GET_SET(int, ReadInt, WriteInt, KeyToggle)
MIVO_GET_SET(int, ReadInt, WriteInt, MivoToggle)
MIVO_GET_SET(int, ReadInt, WriteInt, MiniTranslateToggle)
MIVO_GET_SET(bool, ReadBool, WriteBool, MiniTranslate)
MIVO_GET_SET_HELD(bool, ReadBool, WriteBool, MainTopMost, mainTopMost)
MIVO_GET(bool, ReadBool, ShowInput)
MIVO_GET_SET_HELD(bool, ReadBool, WriteBool, AutoCloseEnabled, autoCloseEnabled)
MIVO_GET_SET_HELD(bool, ReadBool, WriteBool, GoogleAutoCloseEnabled, googleAutoCloseEnabled)
MIVO_GET_SET_HELD(bool, ReadBool, WriteBool, MultiSearchAutoCloseEnabled,
                  multiSearchAutoCloseEnabled)
MIVO_GET_SET_HELD(bool, ReadBool, WriteBool, QuickViewAutoCloseEnabled, quickViewAutoCloseEnabled)
MIVO_GET_SET_HELD(bool, ReadBool, WriteBool, ShowMeaning, showMeaning)
MIVO_GET_SET_HELD(bool, ReadBool, WriteBool, ShowSource, showSource)
MIVO_GET_SET(int, ReadInt, WriteInt, QuickViewTop)
MIVO_GET_SET(int, ReadInt, WriteInt, QuickViewLeft)
MIVO_GET_SET(int, ReadInt, WriteInt, QuickViewWidth)
MIVO_GET_SET(int, ReadInt, WriteInt, QuickViewHeight)

MIVO_GET_SET(bool, ReadBool, WriteBool, AutoPronounce)
MIVO_GET_SET(bool, ReadBool, WriteBool, SoundLoop)
MIVO_GET_SET(bool, ReadBool, WriteBool, AutoRead)
MIVO_GET_SET(bool, ReadBool, WriteBool, LoopRead)
MIVO_GET_SET_HELD(bool, ReadBool, WriteBool, HighlightRead, highlightRead)
MIVO_GET_SET(bool, ReadBool, WriteBool, PravoRightAway)
MIVO_GET_SET(bool, ReadBool, WriteBool, ForceDisplayMiniTranslate)
MIVO_GET(int, ReadInt, TotalLearned)
MIVO_GET_SET_HELD(int, ReadInt, WriteInt, GoogleWords, googleWords)
MIVO_TEXT_GET_SET(FavSongs)

void SetTotalLearned(int value)
{
    // Zero and negative totals are ignored, leaving the stored total unchanged.
    if (value > 0)
        WriteInt(Key::TotalLearned, value);
}

namespace {

// Slots 1 to 3 map to their keys; any other slot has none.
std::optional<Key> voiceKey(int slot)
{
    switch (slot) {
    case 1:
        return Key::Voice01;
    case 2:
        return Key::Voice02;
    case 3:
        return Key::Voice03;
    default:
        return std::nullopt;
    }
}

} // namespace

// An unknown slot gives an empty text without touching the file.
QString Voice(int slot)
{
    const std::optional<Key> key = voiceKey(slot);
    return key ? ReadText(*key) : QString();
}

// An unknown slot writes nothing.
void SetVoice(int slot, const QString& value)
{
    if (const std::optional<Key> key = voiceKey(slot))
        WriteText(*key, value);
}

MIVO_TEXT_GET_SET(DataDir)
MIVO_GET_SET(bool, ReadBool, WriteBool, AutoStart)
MIVO_GET_SET(bool, ReadBool, WriteBool, OptimizedMode)
MIVO_GET_SET(bool, ReadBool, WriteBool, FirstTime)
MIVO_TEXT_GET_SET(Build)
MIVO_GET_SET(bool, ReadBool, WriteBool, IsTopMost)
MIVO_TEXT_GET_SET(Accent)
MIVO_GET_SET(bool, ReadBool, WriteBool, SoundOffline)
MIVO_GET_SET(bool, ReadBool, WriteBool, ShowHelp)
MIVO_TEXT_GET_SET(GrammarUnit)

#undef MIVO_GET
#undef MIVO_GET_SET
#undef MIVO_GET_SET_HELD
#undef MIVO_TEXT_GET_SET

} // namespace mivo::settings
