#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace mivo::databuild {

// One lesson of the grammar course: nodes row nid with its picture in pix.
struct GrammarUnit
{
    qint32 nid = 0;
    QString title;
    QString body;       // HTML fragment in the entry body markup
    QByteArray picture; // GIF
};

// Reads the course from folder: unit1.html, unit2.html, ... with unitN.gif
// beside each. A unit file opens with the line "<!-- title: TITLE -->"; the rest
// is the body. Lessons are numbered by their file number, which must run from 1
// without gaps. Throws DataBuildError on a gap, a missing or non-GIF picture, a
// missing title line or an empty body.
QList<GrammarUnit> ReadGrammarUnits(const QString& folder);

// Parses one unit file's text (title line and body).
GrammarUnit ParseGrammarUnit(const QString& text, qint32 nid);

// Writes the "grammar" dictionary: one nodes row per unit (dict "grammar") and
// one pix row per unit. The output file is replaced. Throws DataBuildError
// (no units) or StoreError.
void BuildGrammarDictionary(const QString& output, const QString& passPhrase,
                            const QList<GrammarUnit>& units);

} // namespace mivo::databuild
