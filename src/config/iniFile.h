#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace mivo {

// One INI file read and written with Windows private-profile semantics:
// section and key names match ignoring case, a missing file, section or key
// gives the caller's default, and a write changes only the line of its key.
//
// What was read is held per path for the whole process and read again only
// when the file changed on disk: another device, inode, size, modification or
// status-change time. Times within the last two seconds of a read are not
// trusted (a second write in the same timestamp tick could look unchanged), so
// such a file is read again at every access until it has settled. A write
// always starts from the file on disk and leaves the written text held.
class IniFile
{
public:
    // Larger files, and anything but a regular file, are not read: a file
    // grown without end would make every start slow and large. Reads then
    // give the defaults and writes fail.
    static constexpr qint64 kMaxSize = qint64(1) << 20;

    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    // The text after the first '=' of the first matching key in the first
    // matching section, blanks trimmed and one pair of surrounding double quotes
    // removed. Any failure to read gives defaultValue.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // The same, or nothing when the file, section or key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // True when the key is present in the section.
    bool hasKey(const QString& section, const QString& key) const;

    // Stores key=value, creating the file, section and key as needed. Every
    // other line keeps its bytes; the file is replaced atomically. Line breaks
    // inside value become blanks so one value can never add lines of its own.
    // Throws SettingsWriteError when the file cannot be written.
    void writeString(const QString& section, const QString& key, const QString& value) const;
    // Several keys of one section in one replacement of the file.
    void writeStrings(const QString& section,
                      const QList<std::pair<QString, QString>>& values) const;

    // How often any IniFile has read a file's contents from disk in this
    // process: what the held copies save, for tests and diagnostics.
    static quint64 diskReads();

private:
    QString m_path;
};

} // namespace mivo
