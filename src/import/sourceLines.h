#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace mivo {

// Reads a UTF-8 text file line by line without holding it in memory. A byte
// order mark at the start is skipped; line ends (LF or CR LF) are removed.
// Invalid UTF-8 is an ImportError naming the line.
class SourceLines
{
public:
    explicit SourceLines(const QString& path); // throws ImportError
    bool readLine(QString& line);
    qint64 lineNumber() const { return m_lineNumber; }
    qint64 bytesRead() const { return m_file.pos(); }
    qint64 size() const { return m_size; }
    QString path() const { return m_path; }

private:
    QString m_path;
    QFile m_file;
    qint64 m_size = 0;
    qint64 m_lineNumber = 0;
};

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF,
// and no sequence cut short at the end of bytes.
bool IsValidUtf8(QByteArrayView bytes);

// The 1-based number of the first line (lines end at LF) holding invalid
// UTF-8; 0 when every line is valid.
qint64 FirstInvalidUtf8Line(QByteArrayView bytes);

// The ImportError for invalid UTF-8 in line lineNumber of path.
[[noreturn]] void ThrowInvalidUtf8(const QString& path, qint64 lineNumber);

// ThrowInvalidUtf8 for the first invalid line of a whole text file.
void CheckUtf8Text(QByteArrayView bytes, const QString& path);

} // namespace mivo
