#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>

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
    QStringDecoder m_decoder;
    qint64 m_size = 0;
    qint64 m_lineNumber = 0;
};

} // namespace mivo
