#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Small text predicates and rewrites shared by the lookup, storage and page code.
// Positions are UTF-16 code units; comparisons are case-sensitive unless a name says
// otherwise.
namespace mivo {

// Replaces every pair of spaces by one space in a single left-to-right pass, then
// trims: three or four spaces in a row become two.
QString CollapseSpaces(const QString& text);

// CollapseSpaces, then " - " becomes "-", trimmed.
QString TidyHyphens(const QString& text);

bool HasSpace(const QString& text);

// True when the text is not empty and made only of the digits 0-9 (no spaces).
bool IsNumber(const QString& text);

// Removes "<...>" tags from the front, at most 101 of them. A ">" that comes before
// the first "<" stops any removal.
QString StripTags(const QString& text);

// Escapes '%', CR and the characters that have a meaning in a query string, then cuts
// the result to 2000 characters. Spaces and non-ASCII letters stay as they are.
QString UrlEncodeQuery(const QString& text);

// Exact equality with any element.
bool InList(const QString& text, const QStringList& list);

// Replaces every occurrence of pattern, ignoring case. An empty pattern changes nothing.
QString ReplaceAllText(const QString& text, const QString& pattern, const QString& replacement);

// Replaces every occurrence of pattern, case-sensitive. An empty pattern changes nothing.
QString ReplaceAllExact(const QString& text, const QString& pattern, const QString& replacement);

// Sorts ignoring case and keeps the first element of each group of elements that are
// equal ignoring case.
void SortUnique(QStringList& list);

// The size of the file in bytes, -1 when there is no such file.
qint64 FileSizeOf(const QString& path);

// Upper-cases the first character and every character that follows a space. Texts
// shorter than two characters are left alone.
void CapitalizeWords(QString& text);

} // namespace mivo
