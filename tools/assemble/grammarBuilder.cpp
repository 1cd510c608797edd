/*
 * Reads the grammar course from a folder of numbered HTML and GIF files and writes it as the
 * grammar dictionary. ReadGrammarUnits finds the highest unit number, then reads units 1 up to it
 * in order, each through readFile and ParseGrammarUnit. BuildGrammarDictionary writes one entry
 * and one picture per unit, both keyed by the same nid.
 */
#include "grammarBuilder.h"

#include "dataBuildError.h"
#include "outputFiles.h"
#include "store/dictionaryWriter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace mivo::databuild {
namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DataBuildError(u"Cannot read "_s + path + u": "_s + file.errorString());
    return file.readAll();
}

} // namespace

GrammarUnit ParseGrammarUnit(const QString& text, qint32 nid)
{
    // Only the first line is tested. The capture ends at the last non-space before "-->", so "<!--
    // title:  Past tense  -->" gives "Past tense".
    static const QRegularExpression titleLine(u"^<!--\\s*title:\\s*(.*\\S)\\s*-->\\s*$"_s);
    const qsizetype lineEnd = text.indexOf(u'\n');
    const QString first = lineEnd < 0 ? text : text.left(lineEnd);
    const auto m = titleLine.match(first);
    const QString where = u"grammar unit "_s + QString::number(nid);
    if (!m.hasMatch())
        throw DataBuildError(where + u": the first line must be <!-- title: TITLE -->"_s);
    GrammarUnit unit;
    unit.nid = nid;
    unit.title = m.captured(1);
    // A file with no newline has no body, and it is rejected just below, as is a body of only
    // whitespace.
    unit.body = lineEnd < 0 ? QString() : text.mid(lineEnd + 1).trimmed();
    if (unit.body.isEmpty())
        throw DataBuildError(where + u": empty body"_s);
    return unit;
}

QList<GrammarUnit> ReadGrammarUnits(const QString& folder)
{
    static const QRegularExpression unitFile(u"^unit(\\d+)\\.html$"_s);
    const QDir dir(folder);
    if (!dir.exists())
        throw DataBuildError(u"Missing folder "_s + folder);
    // Unit numbers come from the file names, so unit7.html alone means units 1 to 6 must exist
    // too. A name such as unitA.html does not match and is ignored.
    qint32 highest = 0;
    const QStringList files = dir.entryList({u"unit*.html"_s}, QDir::Files);
    for (const QString& f : files) {
        if (const auto m = unitFile.match(f); m.hasMatch())
            highest = std::max(highest, m.captured(1).toInt());
    }
    QList<GrammarUnit> units;
    for (qint32 n = 1; n <= highest; ++n) {
        const QString base = dir.filePath(u"unit"_s + QString::number(n));
        if (!QFile::exists(base + u".html"_s))
            throw DataBuildError(u"Grammar units must be numbered without gaps: missing "_s + base +
                                 u".html"_s);
        GrammarUnit unit = ParseGrammarUnit(QString::fromUtf8(readFile(base + u".html"_s)), n);
        unit.picture = readFile(base + u".gif"_s);
        // Only the six-byte GIF signature is checked; a missing .gif file has already failed
        // inside readFile.
        if (!unit.picture.startsWith("GIF87a") && !unit.picture.startsWith("GIF89a"))
            throw DataBuildError(base + u".gif is not a GIF picture"_s);
        units.append(unit);
    }
    if (units.isEmpty())
        throw DataBuildError(u"No grammar units (unit1.html ...) in "_s + folder);
    return units;
}

void BuildGrammarDictionary(const QString& output, const QString& passPhrase,
                            const QList<GrammarUnit>& units)
{
    // Checked before PrepareOutput, so no old output is removed when there is nothing to write.
    if (units.isEmpty())
        throw DataBuildError(u"No grammar units to write"_s);
    PrepareOutput(output);
    DictionaryWriter::Options options;
    options.tables = DictionaryWriter::Pix;
    DictionaryWriter writer(output, passPhrase, options);
    for (const GrammarUnit& u : units) {
        TNodeRec entry;
        entry.nid = u.nid;
        entry.title = u.title;
        entry.body = u.body;
        entry.dict = u"grammar"_s;
        writer.addEntry(entry);
        writer.addPicture(u.nid, u.picture);
    }
    writer.finish();
}

} // namespace mivo::databuild
