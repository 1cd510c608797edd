/*
 * Raw key access and the value encodings over the settings file. Every call builds an IniFile on
 * SettingsFilePath() afresh, so a program folder changed with SetProgramFolder takes effect at the
 * next call. Booleans are written as "-1" or "0" but read from any number or True/False. Integers
 * are an optional sign and decimal digits. The Parse functions return nothing on bad text, and the
 * Text functions throw ConversionError in the same cases.
 */
#include "config/preferences.h"

#include "config/configError.h"
#include "config/iniFile.h"
#include "config/programFolder.h"

#include <QRegularExpression>

#include <climits>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Section that ReadPreference and WritePreference use.
const QString kPreferences = u"Preferences"_s;

// Cheap to build per call: IniFile holds what it read per path, so an unchanged file is not read
// again.
IniFile settingsFile()
{
    return IniFile(SettingsFilePath());
}

bool isNumber(const QString& text, double* number)
{
    static const QRegularExpression pattern(
        uR"(^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$)"_s);
    if (!pattern.match(text).hasMatch())
        return false;
    bool ok = false;
    *number = text.toDouble(&ok);
    return ok;
}

} // namespace

QString ReadPreference(const QString& key, const QString& defaultValue)
{
    return ReadSetting(kPreferences, key, defaultValue);
}

void WritePreference(const QString& key, const QString& value)
{
    WriteSetting(kPreferences, key, value);
}

QString ReadSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    return settingsFile().readString(section, key, defaultValue);
}

void WriteSetting(const QString& section, const QString& key, const QString& value)
{
    settingsFile().writeString(section, key, value);
}

void WriteSettings(const QString& section, const QList<std::pair<QString, QString>>& values)
{
    settingsFile().writeStrings(section, values);
}

// value() tells a missing key from a present one. A present but unusable value, such as "abc" or
// "3000000000" (beyond int), also gives defaultValue.
int ReadIntSetting(const QString& section, const QString& key, int defaultValue)
{
    const std::optional<QString> value = settingsFile().value(section, key);
    if (!value)
        return defaultValue;
    const std::optional<qint64> number = ParseInt64(*value);
    if (!number || *number < INT_MIN || *number > INT_MAX)
        return defaultValue;
    return int(*number);
}

void WriteIntSetting(const QString& section, const QString& key, int value)
{
    WriteSetting(section, key, QString::number(value));
}

// True is stored as "-1", not "1".
QString BoolToText(bool value)
{
    return value ? u"-1"_s : u"0"_s;
}

// Examples: "-1" and "2.5" give true; "0" and "0.0" give false; "TRUE" gives true; "yes" and the
// empty text give nothing.
std::optional<bool> ParseBool(const QString& text)
{
    double number = 0;
    if (isNumber(text, &number))
        return number != 0;
    if (text.compare(u"True"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False"_s, Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// The pattern rejects blanks, a decimal point and the empty text. toLongLong's ok flag rejects a
// text that overflows 64 bits, such as "9223372036854775808".
std::optional<qint64> ParseInt64(const QString& text)
{
    static const QRegularExpression pattern(uR"(^[+-]?[0-9]+$)"_s);
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool TextToBool(const QString& text)
{
    if (const std::optional<bool> value = ParseBool(text))
        return *value;
    throw ConversionError(u"'"_s + text + u"' is not a valid boolean value"_s);
}

// The range is checked on the 64-bit value before narrowing, so "3000000000" throws instead of
// wrapping to a negative int.
int TextToInt(const QString& text)
{
    const std::optional<qint64> value = ParseInt64(text);
    if (!value || *value < INT_MIN || *value > INT_MAX)
        throw ConversionError(u"'"_s + text + u"' is not a valid integer value"_s);
    return int(*value);
}

// TextToInt's own errors pass through unchanged; only an int outside minimum..maximum gets the
// range message.
int TextToIntInRange(const QString& text, int minimum, int maximum)
{
    const int value = TextToInt(text);
    if (value < minimum || value > maximum) {
        throw ConversionError(u"'"_s + text + u"' is out of range ("_s + QString::number(minimum) +
                              u".."_s + QString::number(maximum) + u")"_s);
    }
    return value;
}

// Only ASCII digits pass, with no sign, so "-1" and "+1" are false. Leading zeros are accepted
// ("007" is true). toInt's ok flag rejects values above INT_MAX, such as "2147483648".
bool IsDecimalNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

} // namespace mivo
