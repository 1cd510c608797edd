#pragma once

// Key-by-key access to Mivo.ini. Section "Preferences" holds almost every key;
// the Read/WriteSetting pair reaches the other sections (Settings, Security,
// window placements). Every call is a complete open-read/write-close.

#include <QString>

namespace mivo {

// Value of key in section Preferences, or defaultValue. A file that cannot be
// opened or read gives defaultValue.
QString ReadPreference(const QString& key, const QString& defaultValue);
// Throws SettingsWriteError when the file cannot be written.
void WritePreference(const QString& key, const QString& value);

// Booleans are stored as "-1" and "0". Throws ConversionError on a value that
// is neither a number nor True/False.
bool ReadBoolPreference(const QString& key, bool defaultValue);
void WriteBoolPreference(const QString& key, bool value);

// Integers are decimal text. The 8- and 16-bit forms also reject values outside
// 0..255 and 0..65535. Throws ConversionError.
int ReadIntPreference(const QString& key, int defaultValue);
int ReadInt8Preference(const QString& key, int defaultValue);
int ReadInt16Preference(const QString& key, int defaultValue);
void WriteIntPreference(const QString& key, int value);

// Any section of the settings file.
QString ReadSetting(const QString& section, const QString& key, const QString& defaultValue);
void WriteSetting(const QString& section, const QString& key, const QString& value);
// A stored value that is not an integer gives defaultValue (no error), as window
// placement and similar bookkeeping want.
int ReadIntSetting(const QString& section, const QString& key, int defaultValue);
void WriteIntSetting(const QString& section, const QString& key, int value);

// The encodings themselves.
QString BoolToText(bool value); // "-1" / "0"
// A number equal to zero and "False" (any case) are false; any other number and
// "True" are true; anything else throws ConversionError.
bool TextToBool(const QString& text);
// Optional sign, then decimal digits only; throws ConversionError otherwise or
// when the value does not fit an int.
int TextToInt(const QString& text);
// As TextToInt, limited to minimum..maximum.
int TextToIntInRange(const QString& text, int minimum, int maximum);
// True when text is one or more decimal digits and fits an int.
bool IsDecimalNumber(const QString& text);

} // namespace mivo
