#pragma once

// Drill lessons and a stand-in drill program for the tests: lesson files
// keyed like the program keys them (the sound pass phrase), and an executable
// `pravo` that records how it was started.

#include "keyedDatabaseWriter.h"

#include "config/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

namespace mivo::test {

struct LessonWord
{
    qint64 id = 0;
    QString title{};
    QString pos{};
    int level = 0;
    QString unit{};
};

enum class LessonTables
{
    Complete,
    WithoutWods, // a lesson the day list cannot be written to
};

// Writes a lesson file at path (folders made as needed) with the nodes and
// wods tables of the drill program and the given words.
inline void writeLesson(const QString& path, const QList<LessonWord>& words,
                        LessonTables tables = LessonTables::Complete)
{
    QDir().mkpath(QFileInfo(path).path());
    KeyedDatabaseWriter w(path, settings::SoundKey());
    w.exec(QStringLiteral(
        "CREATE TABLE nodes (id INTEGER PRIMARY KEY, ord INTEGER, title TEXT, meaning TEXT, "
        "phonetic TEXT, note TEXT, pos TEXT, synonyms TEXT, antonyms TEXT, level INTEGER, "
        "is_be INTEGER, is_name INTEGER, unit TEXT, created_date TEXT, loop_ INTEGER, "
        "remote INTEGER, example TEXT, loved_on TEXT);"));
    if (tables == LessonTables::Complete)
        w.exec(QStringLiteral("CREATE TABLE wods (wid INTEGER, date TEXT);"));
    for (const LessonWord& word : words) {
        w.run(QStringLiteral("INSERT INTO nodes (id, ord, title, pos, level, unit, created_date) "
                             "VALUES (?, ?, ?, ?, ?, ?, '2020-01-01')"),
              {word.id, word.id, word.title, word.pos, word.level, word.unit});
    }
    w.commit();
}

// folder + "pravo": a shell script that writes its working folder and its
// arguments, one a line, to folder + "pravo-args.txt" (through a rename, so
// the file is whole once it exists). Returns its path.
inline QString writeStandInPravo(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("pravo"));
    QFile pravo(path);
    if (!pravo.open(QIODevice::WriteOnly))
        throw FixtureError(QStringLiteral("Cannot write ") + path);
    pravo.write("#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > pravo-args.tmp\n"
                "mv pravo-args.tmp pravo-args.txt\n");
    pravo.close();
    pravo.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace mivo::test
