/*
 * Turns test sheets into one JSON object (format, path, and sheets of rows and merges) and pipes
 * it to the makeWorkbook.py script on standard input; the script writes the file. Cells are JSON
 * values: an object with "n", "d", or "f" plus "v" marks a number, a date, or a formula with its
 * saved value. The script's error output becomes the returned message.
 */
#include "workbookWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace mivo::test {

QJsonValue NumberCell(double value)
{
    return QJsonObject{{u"n"_s, value}};
}

QJsonValue DateCell(const QString& isoDate)
{
    return QJsonObject{{u"d"_s, isoDate}};
}

QJsonValue FormulaCell(const QString& formula, const QJsonValue& savedValue)
{
    return QJsonObject{{u"f"_s, formula}, {u"v"_s, savedValue}};
}

QString WriteWorkbook(const QString& format, const QString& path, const QList<TestSheet>& sheets)
{
    QJsonArray sheetArray;
    for (const TestSheet& sheet : sheets) {
        QJsonArray rows;
        for (const QList<QJsonValue>& row : sheet.rows) {
            QJsonArray cells;
            for (const QJsonValue& cell : row)
                cells.append(cell);
            rows.append(cells);
        }
        QJsonArray merges;
        for (const std::array<int, 4>& m : sheet.merges)
            merges.append(QJsonArray{m[0], m[1], m[2], m[3]});
        sheetArray.append(
            QJsonObject{{u"name"_s, sheet.name}, {u"rows"_s, rows}, {u"merges"_s, merges}});
    }
    const QJsonObject book{{u"format"_s, format}, {u"path"_s, path}, {u"sheets"_s, sheetArray}};
    QProcess p;
    // Debian's interpreter, where python3-xlwt is installed.
    p.start(u"/usr/bin/python3"_s, {QStringLiteral(MIVO_MAKE_WORKBOOK)});
    p.write(QJsonDocument(book).toJson(QJsonDocument::Compact));
    p.closeWriteChannel();
    // Two minutes; a script that could not start also lands here, since waitForFinished then
    // returns false.
    if (!p.waitForFinished(120000))
        return u"makeWorkbook.py did not finish"_s;
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return err.isEmpty() ? u"makeWorkbook.py failed"_s : err;
    return QString();
}

} // namespace mivo::test
