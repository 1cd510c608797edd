#pragma once

#include <QString>

namespace mivo {

// One INI file read and written with Windows private-profile semantics:
// section and key names match ignoring case, a missing file, section or key
// gives the caller's default, and a write changes only the line of its key.
// Nothing is cached: every call opens, reads or writes, and closes the file,
// so a value written anywhere is seen at once everywhere.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    // The text after the first '=' of the first matching key in the first
    // matching section, blanks trimmed and one pair of surrounding double quotes
    // removed. Any failure to read gives defaultValue.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;

    // True when the key is present in the section.
    bool hasKey(const QString& section, const QString& key) const;

    // Stores key=value, creating the file, section and key as needed. Every
    // other line keeps its bytes; the file is replaced atomically. Line breaks
    // inside value become blanks so one value can never add lines of its own.
    // Throws SettingsWriteError when the file cannot be written.
    void writeString(const QString& section, const QString& key, const QString& value) const;

private:
    QString m_path;
};

} // namespace mivo
