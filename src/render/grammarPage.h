#pragma once

#include "store/nodeRec.h"

#include <QString>

// The page of one unit of the grammar course as the grammar reader shows it:
// the links to the unit list, the links to the neighbouring units, the title,
// the unit's picture and lesson, and the line naming the course.
namespace mivo {

struct GrammarPageParts
{
    TNodeRec unit;           // dic_name "grammar" for a unit; any other entry shows without links
    QString previousTitle{}; // empty: no unit before this one
    QString nextTitle{};     // empty: no unit after this one
    QString pictureUrl{};    // an address the page can show (data: URL); empty: no picture
};

// The line under every unit: where the lessons come from.
inline const QString kGrammarCourseLine =
    QStringLiteral("Ngữ pháp tiếng Anh của Mivo: các bài học do nhóm phát triển Mivo biên soạn "
                   "bằng tiếng Việt, phát hành tự do cùng chương trình (GPL-3.0-or-later).");

// The two-cell table of links to the previous and next unit; a missing
// neighbour leaves its cell empty. Titles are escaped for text, attribute and
// script.
QString GrammarNavigation(const QString& previousTitle, const QString& nextTitle);

// The body of the unit page (without the page head).
QString GrammarUnitBody(const GrammarPageParts& parts);

// The window caption for a unit: "MIVO: " + title + " (Grammar In Use)".
QString GrammarCaption(const QString& title);

} // namespace mivo
