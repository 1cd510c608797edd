#pragma once

#include "format/bodyWriter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mivo::english {

// The FVDP English→Vietnamese database in its @-text form, read with its
// structure kept (the importer flattens idioms into meanings; AVA needs them
// apart for the idioms table):
//   @headword /phonetic/      an entry (phonetic optional)
//   * label                   a group (Vietnamese part of speech)
//   - text                    a meaning; after "!phrase", a meaning of that idiom
//   =sentence+translation     an example of the last meaning
//   !phrase                   an idiom of the current group
//   + text, other lines       a meaning (the economics entries' explanations)
// A bare "@" takes its headword from the first "- x" line after it.

// Where an entry comes from inside the database: the general dictionary, or
// one of the specialist word lists merged into it.
enum class FvdpSection
{
    General,    // has a transcription or a part of speech
    Economics,  // its first meaning starts with "(Econ)"
    Technical,  // its first meaning starts with "(Tech)" (VACETS)
    Specialist, // anything else: mostly the mathematics list
};

struct FvdpMeaning
{
    QString text; // may be empty when only examples follow
    QList<BodyExample> examples;
};

struct FvdpIdiom
{
    QString phrase;
    QList<FvdpMeaning> meanings;
};

struct FvdpGroup
{
    QString label; // blanks simplified; empty before the first "*"
    QList<FvdpMeaning> meanings;
    QList<FvdpIdiom> idioms;
};

struct FvdpEntry
{
    QString headword;
    QString phonetic; // as written, without the slashes
    QList<FvdpGroup> groups;
    FvdpSection section = FvdpSection::General;
};

// Parses one entry from its lines (the "@" line first). False when it has no
// headword or is one of the "00-database-" notices.
bool ParseFvdpEntry(const QStringList& lines, FvdpEntry& out);

// Every entry of the UTF-8 file in file order. Throws std::runtime_error when
// the file cannot be read or is not UTF-8.
QList<FvdpEntry> ReadFvdp(const QString& path);

// The section label shown above the meanings of a specialist entry that is
// merged behind a general one ("Kinh tế", "Kỹ thuật", "Chuyên ngành").
QString SectionLabel(FvdpSection section);

// The meaning text without the section's own marker ("(Econ) Ngân hàng" →
// "Ngân hàng"), for meanings shown under the section label.
QString WithoutSectionMarker(const QString& text, FvdpSection section);

} // namespace mivo::english
