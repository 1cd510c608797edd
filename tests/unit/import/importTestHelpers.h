#pragma once

#include "import/dictionaryReader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace mivo::test {

// One word of a hand-made StarDict dictionary: the raw data of its definition
// as it goes into the .dict file (for sametypesequence "m": the UTF-8 text).
struct StarDictWord
{
    QByteArray word;
    QByteArray data;
};

struct StarDictSynonym
{
    QByteArray word;
    quint32 index = 0; // position of the word in the .idx file
};

// Writes dir/NAME.ifo, .idx and .dict by hand (words in the order given, which
// should be StarDict's sort order) and .syn when synonyms are given. Returns
// the .ifo path.
QString WriteStarDict(const QString& dir, const QString& name, const QList<StarDictWord>& words,
                      const QByteArray& sameTypeSequence = "m",
                      const QList<StarDictSynonym>& synonyms = {});

// Path of a tool, empty when not installed ("tabfile" is looked up in
// /usr/lib/stardict-tools too).
QString FindTool(const QString& name);

// Runs program with arguments in workingDir; true when it exits with 0.
// output receives stdout and stderr together.
bool RunTool(const QString& program, const QStringList& arguments, const QString& workingDir,
             QByteArray* output = nullptr);

// Builds dir/NAME.ifo, .idx and .dict.dz from tab-file text with stardict-tools'
// tabfile. Returns the .ifo path, or empty when tabfile is not installed.
QString BuildStarDictWithTabfile(const QString& dir, const QString& name,
                                 const QByteArray& tabText);

// Every entry the reader of format yields for source (throws ImportError).
QList<ImportEntry> ReadAllEntries(ImportFormat format, const QString& source);

// Writes a file (folders created); returns its path.
QString WriteFile(const QString& path, const QByteArray& content);

// Writes a gzip file of zeroBytes zero bytes, compressed piece by piece so that
// neither side is ever in memory whole; returns its path.
QString WriteGzipOfZeros(const QString& path, qint64 zeroBytes);

// Replaces (or adds) member name of the zip package at path with data; true on
// success.
bool ReplaceZipMember(const QString& path, const QString& name, const QByteArray& data);

// The file cut to its first bytes bytes; returns its path.
QString Truncate(const QString& path, qint64 bytes);

} // namespace mivo::test
