#pragma once

#include "bibleBooks.h"

#include <QList>
#include <QString>

namespace mivo::databuild {

struct BibleVerse
{
    int number = 0;
    QString text;
};

// One chapter of the text; book is the English book name of the text.
struct BibleChapter
{
    QString book;
    int number = 0;
    QList<BibleVerse> verses;
};

// The whole King James text as the `bible` program of the Debian package
// bible-kjv prints it: every chapter opens with a line "Book N" after a blank
// line, every verse starts on an indented line "  N text"; lines that are
// neither continue the verse before them (the program wraps long verses).
QList<BibleChapter> ParseBibleText(const QString& text);

// Runs `program -l99999 [-d dataFile] Gen1:1-Rev22:21` (an argument list, no
// shell) and returns what it prints. Throws DataBuildError when it does not start
// or fails.
QString DumpBibleText(const QString& program, const QString& dataFile = QString());

// The body of a chapter: every verse as "<sup>N</sup>" + text (HTML-escaped) +
// "<br />". The scripture lookup cuts passages at the "<sup>N</sup>" markers and
// expects the body to end with a tag.
QString ChapterBody(const BibleChapter& chapter);

// Writes the "Bible" dictionary: one nodes row per chapter in book and chapter
// order (title "Book N" with the capitalised Vietnamese title, link_id and the
// lower-case "book N" key, dict the capitalised book title), the books table in
// book order and the source row. The books of the text must be the books of the
// table, in the same order, matched by their English names. The output file is
// replaced. Throws DataBuildError or StoreError.
void BuildBibleDictionary(const QString& output, const QString& passPhrase,
                          const QList<BibleBook>& books, const QList<BibleChapter>& chapters,
                          const QString& source);

} // namespace mivo::databuild
