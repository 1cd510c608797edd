#pragma once

#include "store/nodeRec.h"

#include <QString>

namespace mivo {

class TNodesDatabase;

// Reads a scripture reference of the "Bible" dictionary ("Giăng 3:16",
// "Giăng 3:16-18", "Giăng 3, 16", "Giăng 3.16", "Giăng 3", "Giăng 3-5") and fills
// entry with the passage page: title "Book chapter" (or "Book first-last"), the
// chapter bodies with navigation links, the verses of a verse reference marked
// and copied to entry.highlight, entry.dict the book. Writes nothing for a word of
// digits only, without digits, with an apostrophe, with an unknown book or with
// a chapter/verse part that is not a number.
void ScriptureLookup(TNodesDatabase& db, const QString& word, TNodeRec& entry);

// The links to the previous/next chapter and book; a part is left out when its
// value is empty. Chapter values are page command words ("giăng 3"), book values
// book titles (their links open chapter 1).
QString BibleNavigation(const QString& prevChapter, const QString& nextChapter,
                        const QString& prevBook, const QString& nextBook);

// Title of the chapter after/before link ("book chapter", matched lower-cased
// against Bible.nodes.link_id), lower-cased; "" when link is unknown or there is
// no such chapter.
QString NextChapterLink(TNodesDatabase& db, const QString& link);
QString PrevChapterLink(TNodesDatabase& db, const QString& link);

// Title of the book after/before book (matched lower-cased against
// Bible.books.title_vi) as stored; "" when book is unknown or has no neighbour.
QString NextBookTitle(TNodesDatabase& db, const QString& book);
QString PrevBookTitle(TNodesDatabase& db, const QString& book);

} // namespace mivo
