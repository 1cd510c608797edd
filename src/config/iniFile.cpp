#include "config/iniFile.h"

#include "config/configError.h"
#include "config/regularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSaveFile>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

// One physical line: its bytes without the terminator, and the terminator as
// found ("\r\n", "\n" or nothing at the end of the file).
struct RawLine
{
    QByteArray text;
    QByteArray end;
};

struct RawFile
{
    QByteArray bom;
    QList<RawLine> lines;
    QByteArray newline = QByteArrayLiteral("\n");
};

RawFile splitLines(QByteArray data)
{
    RawFile file;
    if (data.startsWith(kBom)) {
        file.bom = kBom;
        data.remove(0, kBom.size());
    }
    bool newlineKnown = false;
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype lf = data.indexOf('\n', start);
        RawLine line;
        if (lf < 0) {
            line.text = data.mid(start);
            if (line.text.endsWith('\r')) {
                line.text.chop(1);
                line.end = QByteArrayLiteral("\r");
            }
            start = data.size();
        } else {
            line.text = data.mid(start, lf - start);
            if (line.text.endsWith('\r')) {
                line.text.chop(1);
                line.end = QByteArrayLiteral("\r\n");
            } else {
                line.end = QByteArrayLiteral("\n");
            }
            start = lf + 1;
        }
        if (!newlineKnown && (line.end == "\r\n" || line.end == "\n")) {
            file.newline = line.end;
            newlineKnown = true;
        }
        file.lines.append(std::move(line));
    }
    return file;
}

enum class LineKind
{
    Other,
    Section,
    Entry
};

struct ParsedLine
{
    LineKind kind = LineKind::Other;
    QString name;  // section or key name, trimmed
    QString value; // raw value text, trimmed
};

ParsedLine parseLine(const QByteArray& raw)
{
    ParsedLine parsed;
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty() || line.startsWith(u';'))
        return parsed;
    if (line.startsWith(u'[')) {
        const qsizetype close = line.indexOf(u']');
        parsed.kind = LineKind::Section;
        parsed.name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
        return parsed;
    }
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return parsed;
    parsed.kind = LineKind::Entry;
    parsed.name = line.left(eq).trimmed();
    parsed.value = line.mid(eq + 1).trimmed();
    return parsed;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a key lives in the file: the line index of the first matching section
// header, the last entry line of that section, and the key's own line.
struct Location
{
    std::optional<qsizetype> section;
    qsizetype lastEntry = -1;
    std::optional<qsizetype> key;
    QString keyName;
    QString value;
};

Location locate(const RawFile& file, const QString& section, const QString& key)
{
    Location where;
    bool inSection = false;
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        const ParsedLine parsed = parseLine(file.lines.at(i).text);
        if (parsed.kind == LineKind::Section) {
            if (where.section)
                break; // only the first section of that name counts
            inSection = sameName(parsed.name, section);
            if (inSection) {
                where.section = i;
                where.lastEntry = i;
            }
            continue;
        }
        if (!inSection || parsed.kind != LineKind::Entry)
            continue;
        where.lastEntry = i;
        if (!where.key && sameName(parsed.name, key)) {
            where.key = i;
            where.keyName = parsed.name;
            where.value = parsed.value;
        }
    }
    return where;
}

QString unquote(const QString& value)
{
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return value.mid(1, value.size() - 2);
    return value;
}

QString singleLine(QString text)
{
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// --- What is held per path ------------------------------------------------

// File timestamps are only as fine as the file system's clock tick (coarse
// kernel ticks, whole seconds on some network file systems, two seconds on
// FAT). A file whose times are this close to the moment it was read may still
// change without any visible difference, so it is not trusted yet.
constexpr qint64 kSettleNanoseconds = 2'000'000'000;

struct Stamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0; // nanoseconds since the epoch
    qint64 changed = 0;  // status change: any write, rename or chmod

    bool operator==(const Stamp&) const = default;
};

qint64 nanoseconds(const timespec& t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Nothing for a missing file or anything but a regular file.
std::optional<Stamp> stampOf(const QString& path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim),
                 nanoseconds(st.st_ctim)};
}

bool settledAtRead(const Stamp& stamp)
{
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now) - std::max(stamp.modified, stamp.changed) >= kSettleNanoseconds;
}

// Section name, then key name, both case-folded; the value unquoted. Only the
// first section of a name and the first key of a name in it count, as for locate().
using Index = QHash<QString, QHash<QString, QString>>;

Index indexOf(const RawFile& file)
{
    Index index;
    std::optional<QString> section; // none before the first header or in a repeated section
    for (const RawLine& line : file.lines) {
        const ParsedLine parsed = parseLine(line.text);
        if (parsed.kind == LineKind::Section) {
            const QString folded = parsed.name.toCaseFolded();
            section = index.contains(folded) ? std::nullopt : std::optional<QString>(folded);
            if (section)
                index.insert(folded, {});
        } else if (parsed.kind == LineKind::Entry && section) {
            QHash<QString, QString>& keys = index[*section];
            const QString key = parsed.name.toCaseFolded();
            if (!keys.contains(key))
                keys.insert(key, unquote(parsed.value));
        }
    }
    return index;
}

struct Held
{
    Stamp stamp;
    bool settled = false;
    Index index;
};

struct HeldFiles
{
    QMutex mutex;
    QHash<QString, Held> byPath;
    quint64 diskReads = 0;
};

HeldFiles& heldFiles()
{
    static HeldFiles files;
    return files;
}

// The file's lines as on disk now; nothing when it cannot be read. Caller holds the mutex.
std::optional<RawFile> readFromDisk(HeldFiles& files, const QString& path)
{
    QByteArray data;
    if (ReadRegularFile(path, IniFile::kMaxSize, data) != RegularFileStatus::Ok)
        return std::nullopt;
    ++files.diskReads;
    return splitLines(std::move(data));
}

void hold(HeldFiles& files, const QString& path, const Stamp& stamp, bool settled,
          const RawFile& file)
{
    files.byPath.insert(path, Held{stamp, settled, indexOf(file)});
}

// The held copy, read again when the file changed. Caller holds the mutex.
const Held* current(HeldFiles& files, const QString& path)
{
    const std::optional<Stamp> before = stampOf(path);
    const auto found = files.byPath.constFind(path);
    if (before && found != files.byPath.cend() && found->settled && found->stamp == *before)
        return &*found;
    std::optional<RawFile> file = before ? readFromDisk(files, path) : std::nullopt;
    if (!file) {
        files.byPath.remove(path);
        return nullptr;
    }
    // A change while reading shows in a second look; the copy is then not trusted.
    const bool unchanged = stampOf(path) == before;
    hold(files, path, *before, unchanged && settledAtRead(*before), *file);
    return &files.byPath[path];
}

std::optional<QString> lookUp(const QString& path, const QString& section, const QString& key)
{
    HeldFiles& files = heldFiles();
    const QMutexLocker lock(&files.mutex);
    const Held* held = current(files, path);
    if (!held)
        return std::nullopt;
    const auto keys = held->index.constFind(section.toCaseFolded());
    if (keys == held->index.cend())
        return std::nullopt;
    const auto value = keys->constFind(key.toCaseFolded());
    if (value == keys->cend())
        return std::nullopt;
    return *value;
}

// Sets key=value in file (in memory).
void apply(RawFile& file, const QString& section, const QString& key, const QString& value)
{
    const Location where = locate(file, section, key);
    const QString cleanValue = singleLine(value);
    if (where.key) {
        file.lines[*where.key].text = (where.keyName + u'=' + cleanValue).toUtf8();
        return;
    }
    // A last line without a terminator gets one before anything follows it.
    if (!file.lines.isEmpty() && file.lines.last().end.isEmpty())
        file.lines.last().end = file.newline;
    const RawLine entry{(key + u'=' + cleanValue).toUtf8(), file.newline};
    if (where.section) {
        file.lines.insert(where.lastEntry + 1, entry);
    } else {
        file.lines.append({(u'[' + section + u']').toUtf8(), file.newline});
        file.lines.append(entry);
    }
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    return lookUp(m_path, section, key).value_or(defaultValue);
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    return lookUp(m_path, section, key);
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return lookUp(m_path, section, key).has_value();
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) const
{
    writeStrings(section, {{key, value}});
}

void IniFile::writeStrings(const QString& section,
                           const QList<std::pair<QString, QString>>& values) const
{
    HeldFiles& files = heldFiles();
    const QMutexLocker lock(&files.mutex);
    // Always from the file on disk: another process may have written it.
    files.byPath.remove(m_path);
    const QFileInfo info(m_path);
    RawFile file;
    if (info.exists()) {
        // Whatever stands there and is no file is left alone, not replaced.
        if (!info.isFile())
            throw SettingsWriteError(u"The settings file "_s + m_path +
                                     u" is not a regular file."_s);
        if (!info.isWritable())
            throw SettingsWriteError(u"The settings file "_s + m_path + u" is read-only."_s);
        std::optional<RawFile> loaded = readFromDisk(files, m_path);
        if (!loaded)
            throw SettingsWriteError(u"The settings file "_s + m_path +
                                     u" cannot be read or is larger than 1 MiB."_s);
        file = std::move(*loaded);
    }

    for (const auto& [key, value] : values)
        apply(file, section, key, value);

    QByteArray data = file.bom;
    for (const RawLine& line : std::as_const(file.lines))
        data += line.text + line.end;

    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        throw SettingsWriteError(u"The settings file "_s + m_path + u" cannot be written: "_s +
                                 out.errorString());
    }
    if (const std::optional<Stamp> written = stampOf(m_path))
        hold(files, m_path, *written, settledAtRead(*written), file);
}

quint64 IniFile::diskReads()
{
    HeldFiles& files = heldFiles();
    const QMutexLocker lock(&files.mutex);
    return files.diskReads;
}

} // namespace mivo
