#include "import/sourceLines.h"

#include "import/importError.h"

using namespace Qt::StringLiterals;

namespace mivo {

SourceLines::SourceLines(const QString& path)
    : m_path(path), m_file(path), m_decoder(QStringDecoder::Utf8)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw ImportError(u"Không đọc được file \""_s + path + u"\"."_s);
    m_size = m_file.size();
}

bool SourceLines::readLine(QString& line)
{
    if (m_file.atEnd())
        return false;
    QByteArray bytes = m_file.readLine();
    if (bytes.isEmpty() && m_file.error() != QFile::NoError)
        throw ImportError(u"Không đọc được file \""_s + m_path + u"\"."_s);
    ++m_lineNumber;
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    line = m_decoder.decode(bytes);
    if (m_decoder.hasError()) {
        throw ImportError(u"File \""_s + m_path + u"\" không phải văn bản UTF-8 hợp lệ (dòng "_s +
                          QString::number(m_lineNumber) + u")."_s);
    }
    if (m_lineNumber == 1 && line.startsWith(QChar(0xfeff)))
        line.remove(0, 1);
    return true;
}

} // namespace mivo
