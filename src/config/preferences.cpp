#include "config/preferences.h"

#include "config/configError.h"
#include "config/iniFile.h"
#include "config/programFolder.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

const QString kPreferences = u"Preferences"_s;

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

bool ReadBoolPreference(const QString& key, bool defaultValue)
{
    return TextToBool(ReadPreference(key, BoolToText(defaultValue)));
}

void WriteBoolPreference(const QString& key, bool value)
{
    WritePreference(key, BoolToText(value));
}

int ReadIntPreference(const QString& key, int defaultValue)
{
    return TextToInt(ReadPreference(key, QString::number(defaultValue)));
}

int ReadInt8Preference(const QString& key, int defaultValue)
{
    return TextToIntInRange(ReadPreference(key, QString::number(defaultValue)), 0, 255);
}

int ReadInt16Preference(const QString& key, int defaultValue)
{
    return TextToIntInRange(ReadPreference(key, QString::number(defaultValue)), 0, 65535);
}

void WriteIntPreference(const QString& key, int value)
{
    WritePreference(key, QString::number(value));
}

QString ReadSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    return settingsFile().readString(section, key, defaultValue);
}

void WriteSetting(const QString& section, const QString& key, const QString& value)
{
    settingsFile().writeString(section, key, value);
}

int ReadIntSetting(const QString& section, const QString& key, int defaultValue)
{
    try {
        return TextToInt(ReadSetting(section, key, QString::number(defaultValue)));
    } catch (const ConversionError&) {
        return defaultValue;
    }
}

void WriteIntSetting(const QString& section, const QString& key, int value)
{
    WriteSetting(section, key, QString::number(value));
}

QString BoolToText(bool value)
{
    return value ? u"-1"_s : u"0"_s;
}

bool TextToBool(const QString& text)
{
    double number = 0;
    if (isNumber(text, &number))
        return number != 0;
    if (text.compare(u"True"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False"_s, Qt::CaseInsensitive) == 0)
        return false;
    throw ConversionError(u"'"_s + text + u"' is not a valid boolean value"_s);
}

int TextToInt(const QString& text)
{
    static const QRegularExpression pattern(uR"(^[+-]?[0-9]+$)"_s);
    bool ok = false;
    const int value = pattern.match(text).hasMatch() ? text.toInt(&ok) : 0;
    if (!ok)
        throw ConversionError(u"'"_s + text + u"' is not a valid integer value"_s);
    return value;
}

int TextToIntInRange(const QString& text, int minimum, int maximum)
{
    const int value = TextToInt(text);
    if (value < minimum || value > maximum) {
        throw ConversionError(u"'"_s + text + u"' is out of range ("_s + QString::number(minimum) +
                              u".."_s + QString::number(maximum) + u")"_s);
    }
    return value;
}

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
