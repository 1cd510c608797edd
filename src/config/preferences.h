#pragma once

// Raw key-by-key access to Mivo.ini and the value encodings. Section
// "Preferences" holds almost every key; the Read/WriteSetting pair reaches the
// other sections (Settings, Security, window placements). Typed access with
// defaults goes through settings.h and its key table.

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace mivo {

// Value of key in section Preferences, or defaultValue. A file that cannot be
// opened or read gives defaultValue.
QString ReadPreference(const QString& key, const QString& defaultValue);
// Throws SettingsWriteError when the file cannot be written.
void WritePreference(const QString& key, const QString& value);

// Any section of the settings file.
QString ReadSetting(const QString& section, const QString& key, const QString& defaultValue);
void WriteSetting(const QString& section, const QString& key, const QString& value);
// Several keys of one section in one replacement of the file.
void WriteSettings(const QString& section, const QList<std::pair<QString, QString>>& values);
// A stored value that is not an integer gives defaultValue (no error), as window
// placement and similar bookkeeping want.
int ReadIntSetting(const QString& section, const QString& key, int defaultValue);
void WriteIntSetting(const QString& section, const QString& key, int value);

// The encodings themselves.
QString BoolToText(bool value); // "-1" / "0"
// A number equal to zero and "False" (any case) are false; any other number and
// "True" are true; anything else is no boolean.
std::optional<bool> ParseBool(const QString& text);
// Optional sign, then decimal digits only, within 64 bits.
std::optional<qint64> ParseInt64(const QString& text);
// The throwing forms: ConversionError where the Parse functions give nothing.
bool TextToBool(const QString& text);
// As ParseInt64, and the value must fit an int.
int TextToInt(const QString& text);
// As TextToInt, limited to minimum..maximum.
int TextToIntInRange(const QString& text, int minimum, int maximum);
// True when text is one or more decimal digits and fits an int.
bool IsDecimalNumber(const QString& text);

} // namespace mivo
