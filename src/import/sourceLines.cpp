/*
 * Checks and reads UTF-8 text for imports. SourceLines streams a file one line at a time through
 * QFile, validating each line with IsValidUtf8 and counting lines so that errors can cite them.
 * CheckUtf8Text handles text already in memory: it validates the whole buffer in one pass and
 * scans line by line through FirstInvalidUtf8Line only to find which line to name. Both paths end
 * in ThrowInvalidUtf8, so they share one error message.
 */
#include "import/sourceLines.h"

#include "import/importError.h"

using namespace Qt::StringLiterals;

namespace mivo {

// The file is opened at construction, so a missing or unreadable file fails before any line is
// requested; the size is captured once for progress.
SourceLines::SourceLines(const QString& path) : m_path(path), m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw ImportError(u"Không đọc được file \""_s + path + u"\"."_s);
    m_size = m_file.size();
}

// Returns false at end of file. Otherwise it stores the next line without its line end and
// advances lineNumber; a final line without a newline is still returned.
bool SourceLines::readLine(QString& line)
{
    if (m_file.atEnd())
        return false;
    QByteArray bytes = m_file.readLine();
    // An empty result alone is ambiguous; only together with a device error is it a read failure.
    if (bytes.isEmpty() && m_file.error() != QFile::NoError)
        throw ImportError(u"Không đọc được file \""_s + m_path + u"\"."_s);
    ++m_lineNumber;
    // All trailing CR and LF bytes are removed, so "abc\r\n" and "abc\n" both give "abc".
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    // Each line is checked on its own: a decoder carrying state across lines
    // would blame the next line for a sequence cut at a line end, and nothing
    // at all at the end of the file.
    if (!IsValidUtf8(bytes))
        ThrowInvalidUtf8(m_path, m_lineNumber);
    line = QString::fromUtf8(bytes);
    // The byte order mark is dropped only on the first line; U+FEFF later in the file stays as
    // text.
    if (m_lineNumber == 1 && line.startsWith(QChar(0xfeff)))
        line.remove(0, 1);
    return true;
}

// Walks one sequence at a time: the lead byte fixes how many continuation bytes follow and the
// allowed range of the first of them, and the rest need only be 0x80 to 0xBF.
bool IsValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int follow = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        // Lead bytes 0xC0 and 0xC1, stray continuation bytes 0x80 to 0xBF and bytes 0xF5 to 0xFF
        // all reach the final else and are rejected.
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            // Narrowing the first continuation byte rejects E0 80 80 (overlong) and ED A0 80 (a
            // surrogate half), which would pass the generic 0x80 to 0xBF test.
            if (c == 0xE0)
                low = 0xA0; // overlong
            else if (c == 0xED)
                high = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            if (c == 0xF0)
                low = 0x90; // overlong
            else if (c == 0xF4)
                high = 0x8F; // past U+10FFFF
        } else {
            return false;
        }
        // A sequence cut by the end of bytes is invalid; a lone E2 at the end still needs two
        // bytes.
        if (n - i - 1 < follow)
            return false;
        if (p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k <= follow; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += 1 + follow;
    }
    return true;
}

qint64 FirstInvalidUtf8Line(QByteArrayView bytes)
{
    qint64 number = 0;
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        ++number;
        if (!IsValidUtf8(bytes.sliced(start, end - start)))
            return number;
        if (end == bytes.size())
            break;
        start = end + 1;
    }
    return 0;
}

void ThrowInvalidUtf8(const QString& path, qint64 lineNumber)
{
    throw ImportError(u"File \""_s + path + u"\" không phải văn bản UTF-8 hợp lệ (dòng "_s +
                      QString::number(lineNumber) + u")."_s);
}

void CheckUtf8Text(QByteArrayView bytes, const QString& path)
{
    // The whole text is checked first: valid text, the common case, is one pass.
    if (IsValidUtf8(bytes))
        return;
    // Reached only on failure. An LF byte is never part of a multi-byte sequence, so any error in
    // the whole text lies within some line and the number passed is nonzero.
    ThrowInvalidUtf8(path, FirstInvalidUtf8Line(bytes));
}

} // namespace mivo
