#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <array>

namespace mivo::test {

// Cells of a test workbook, as makeWorkbook.py (beside this file) takes them.
QJsonValue NumberCell(double value);
QJsonValue DateCell(const QString& isoDate); // "yyyy-mm-dd", shown as a date
QJsonValue FormulaCell(const QString& formula, const QJsonValue& savedValue);
// A null QJsonValue is an empty cell, a string a text cell.

struct TestSheet
{
    QString name;
    QList<QList<QJsonValue>> rows;
    QList<std::array<int, 4>> merges{}; // first row, first column, last row, last column (0-based)
};

// Writes a workbook of format "xls" (python3-xlwt), "xlsx" or "ods" at path.
// Returns the error output of the writer; empty on success.
QString WriteWorkbook(const QString& format, const QString& path, const QList<TestSheet>& sheets);

} // namespace mivo::test
