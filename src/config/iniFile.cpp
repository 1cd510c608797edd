#include "config/iniFile.h"

#include "config/configError.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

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

std::optional<RawFile> load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return splitLines(file.readAll());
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

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    const std::optional<RawFile> file = load(m_path);
    if (!file)
        return defaultValue;
    const Location where = locate(*file, section, key);
    if (!where.key)
        return defaultValue;
    return unquote(where.value);
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    const std::optional<RawFile> file = load(m_path);
    return file && locate(*file, section, key).key.has_value();
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) const
{
    const QFileInfo info(m_path);
    RawFile file;
    if (info.exists()) {
        if (!info.isWritable())
            throw SettingsWriteError(u"The settings file "_s + m_path + u" is read-only."_s);
        std::optional<RawFile> loaded = load(m_path);
        if (!loaded)
            throw SettingsWriteError(u"The settings file "_s + m_path + u" cannot be read."_s);
        file = std::move(*loaded);
    }

    const Location where = locate(file, section, key);
    const QString cleanValue = singleLine(value);
    if (where.key) {
        file.lines[*where.key].text = (where.keyName + u'=' + cleanValue).toUtf8();
    } else {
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

    QByteArray data = file.bom;
    for (const RawLine& line : std::as_const(file.lines))
        data += line.text + line.end;

    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        throw SettingsWriteError(u"The settings file "_s + m_path + u" cannot be written: "_s +
                                 out.errorString());
    }
}

} // namespace mivo
