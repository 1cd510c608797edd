/*
 * Turns a typed Bible reference into a dictionary entry built from the attached "Bible" schema.
 * The reference is a book followed by a chapter, a verse or verse range, or a chapter range.
 * ScriptureLookup normalises separators, splits the text at its last space into a book key and a
 * numeric tail, and resolves the book title through three successively looser queries. It then
 * either highlights a verse passage inside one chapter or joins a run of chapters. Neighbouring
 * chapter and book links come from rowid plus or minus one, rendered by BibleNavigation. Early
 * rejections leave entry unchanged.
 */
#include "store/scripture.h"

#include "format/pageCommand.h"
#include "store/nodesDatabase.h"
#include "text/textHelpers.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// The text strictly between positions from and to (0-based, -1 = before the
// start); empty when they leave nothing between them.
QString between(const QString& text, qsizetype from, qsizetype to)
{
    // For "John 3:16", the space is at 4 and the colon at 6, so between gives mid(5, 1), which is
    // "3".
    return to > from + 1 ? text.mid(from + 1, to - from - 1) : QString();
}

// A chapter or verse number as typed: a digit string within the 32-bit range.
constexpr qint64 kMostChapters = 150; // Psalms

bool toNumber(const QString& digits, qint64& value)
{
    bool ok = false;
    value = digits.toLongLong(&ok);
    // All three must hold: IsNumber accepts the text, the conversion succeeds, and the value fits
    // in 32 bits. For example, "3000000000" fails the last check.
    return IsNumber(digits) && ok && value <= std::numeric_limits<qint32>::max();
}

QString bookTitle(TNodesDatabase& db, const QString& bookKey)
{
    // The title or first abbreviation is tried first, then every abbreviation column. Last comes a
    // substring match on tag with spaces and dashes removed, so "1-John" is searched as "%1John%".
    QString title =
        db.QueryValue(u"SELECT title_vi FROM \"Bible\".books WHERE title_vi=? OR abbr1=? LIMIT 1"_s,
                      {bookKey, bookKey});
    if (!title.isEmpty())
        return title;
    title = db.QueryValue(u"SELECT title_vi FROM \"Bible\".books WHERE abbr_vi=?"
                          u" OR abbr2=? OR abbr3=?"
                          u" OR abbr1=?"
                          u" OR abbr_en=? LIMIT 1"_s,
                          {bookKey, bookKey, bookKey, bookKey, bookKey});
    if (!title.isEmpty())
        return title;
    QString tagKey = bookKey;
    tagKey.remove(u' ');
    tagKey.remove(u'-');
    return db.QueryValue(u"SELECT title_vi FROM \"Bible\".books WHERE tag LIKE ? LIMIT 1"_s,
                         {u"%"_s + tagKey + u"%"_s});
}

QString navigationFor(TNodesDatabase& db, const QString& book, const QString& chapter)
{
    const QString link = book + u" "_s + chapter;
    return BibleNavigation(PrevChapterLink(db, link), NextChapterLink(db, link),
                           PrevBookTitle(db, book), NextBookTitle(db, book));
}

// The passage of verses first..last: from the marker of verse first (the start
// of the chapter when missing) up to the marker of verse last + 1 (the end of
// the chapter when missing).
QString versePassage(const QString& chapterBody, qint64 first, qint64 last)
{
    // Verse markers look like "<sup>16</sup>". A missing first marker starts the passage at the
    // chapter's beginning.
    qsizetype start = chapterBody.indexOf(u"<sup>"_s + QString::number(first) + u"</sup>"_s);
    if (start < 0)
        start = 0;
    qsizetype stop = chapterBody.indexOf(u"<sup>"_s + QString::number(last + 1) + u"</sup>"_s);
    if (stop < 0) {
        stop = 0;
        for (qsizetype i = chapterBody.size() - 1; i >= 0; --i) {
            if (QStringView(u"</sup>").contains(chapterBody.at(i))) {
                stop = i + 1;
                break;
            }
        }
    }
    // Empty when stop does not lie after start.
    return stop > start ? chapterBody.mid(start, stop - start) : QString();
}

// The neighbour is the row whose rowid differs by step. The result is empty when the key is
// unknown or no row has that rowid, for example before the first book.
QString neighbourRow(TNodesDatabase& db, const QString& findSql, const QString& key,
                     const QString& rowSql, int step)
{
    const QString row = db.QueryValue(findSql, {key});
    if (row.isEmpty())
        return u""_s;
    Statement st = db.Prepare(rowSql);
    st.bindInt64(1, row.toLongLong() + step);
    return st.step() == StepResult::Row ? st.columnText(0) : u""_s;
}

QString chapterLink(TNodesDatabase& db, const QString& link, int step)
{
    // Both the searched link and the returned title are lowercased.
    return neighbourRow(db, u"SELECT RowId FROM Bible.nodes WHERE link_id=? LIMIT 1"_s,
                        link.toLower(), u"SELECT title FROM Bible.nodes WHERE rowid=? LIMIT 1"_s,
                        step)
        .toLower();
}

QString bookNeighbour(TNodesDatabase& db, const QString& book, int step)
{
    return neighbourRow(db, u"SELECT RowId FROM Bible.books WHERE title_vi=? LIMIT 1"_s,
                        book.toLower(),
                        u"SELECT title_vi  FROM Bible.books WHERE rowid=? LIMIT 1"_s, step);
}

} // namespace

QString BibleNavigation(const QString& prevChapter, const QString& nextChapter,
                        const QString& prevBook, const QString& nextBook)
{
    // The opening of a link to the page of word, up to its title attribute.
    const auto link = [](const QString& word) -> QString {
        const QString command =
            FormatPageCommand(WordCommand(word, u"Bible"_s, WordLoad::FromMemory));
        // The command is escaped for a single-quoted attribute, because onclick is quoted with
        // single quotes.
        return u"<a  href=\"javascript:void(0);\" onclick='"_s +
               ShowUrlInAttribute(command, u'\'') + u"' title=\""_s;
    };
    const QString chapterSpan = u"<span style=\"font-size: 12px;\">"_s;
    QString nav;
    if (!prevChapter.isEmpty()) {
        nav += chapterSpan + link(prevChapter) + prevChapter +
               u"\" class=\"dic active bible\" >Chương trước</a>  "_s;
    }
    if (!nextChapter.isEmpty()) {
        nav += chapterSpan + link(nextChapter) + nextChapter +
               u"\" class=\"dic active bible\" >Chương sau</a>  "_s;
    }
    if (!prevBook.isEmpty()) {
        // Book links lead to chapter 1 of the neighbouring book.
        nav += u"&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"_s + link(prevBook + u" 1"_s) + u"Sách "_s +
               prevBook + u"\" class=\"dic active bible\" >Sách trước</a></span>"_s;
    }
    if (!nextBook.isEmpty()) {
        nav += link(nextBook + u" 1"_s) + u"Sách "_s + nextBook +
               u"\" class=\"dic active bible\" >Sách sau</a></span>"_s;
    }
    return nav;
}

void ScriptureLookup(TNodesDatabase& db, const QString& word, TNodeRec& entry)
{
    const bool hasDigit =
        std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // Pure numbers and texts without any digit are not references, so both "16" and "John" return
    // at once.
    if (IsNumber(word) || !hasDigit)
        return;
    // An apostrophe can be part of no book key, chapter or verse number.
    if (word.contains(u'\''))
        return;

    // "3, 16", "3 ,16" and "3: 16" all read as "3:16".
    QString r = CollapseSpaces(word);
    // "3, 16", "3 ,16" and "3: 16" all end up as "3:16" after these replacements.
    for (const QString& separator : {u" ,"_s, u", "_s, u","_s, u": "_s})
        r = ReplaceAllText(r, separator, u":"_s).trimmed();

    const qsizetype dash = r.lastIndexOf(u'-');
    const qsizetype space = r.lastIndexOf(u' ');
    // Replacing '.' with ':' keeps the length, so the dash and space positions found above stay
    // valid.
    if (r.mid(space + 1).contains(u'.'))
        r.replace(u'.', u':'); // "3.16" reads as "3:16"; positions stay
    const QString tail = r.mid(space + 1);
    // Everything before the last space is the book key, so "1 John 3:16" keeps "1 John".
    const QString bookKey = r.left(space < 0 ? 0 : space).trimmed();

    const QString book = bookTitle(db, bookKey);
    if (book.isEmpty())
        return;
    // Queries use the title as the data stores it; pages show it capitalised.
    QString shownBook = book;
    CapitalizeWords(shownBook);

    QString body;
    QString passage;
    QString nav;
    const qsizetype colon = r.indexOf(u':');
    if (colon >= 0) {
        const QString chapter = between(r, space, colon);
        QString firstText;
        QString lastText;
        // For "John 3:16-18", the dash follows the colon, giving first "16" and last "18".
        if (tail.contains(u'-')) {
            firstText = between(r, colon, dash);
            lastText = r.mid(dash + 1);
        } else {
            firstText = lastText = r.mid(colon + 1);
        }
        qint64 first = 0;
        qint64 last = 0;
        if (!toNumber(firstText, first) || !toNumber(lastText, last))
            return;

        // Matches a link_id that starts with the book and chapter.
        const QString chapterBody =
            db.QueryValue(u"SELECT body FROM \"Bible\".nodes WHERE link_id LIKE ? LIMIT 1"_s,
                          {book + u" "_s + chapter + u"%"_s});
        passage = versePassage(chapterBody, first, last);
        nav = navigationFor(db, book, chapter);
        // Every occurrence of the passage text in the chapter is wrapped in the highlight.
        body = nav + u"<br />"_s +
               ReplaceAllText(chapterBody, passage,
                              u"<b class=\"bible_highlight\">"_s + passage + u"</b>"_s);
        // The title names only the book and chapter, not the verses.
        entry.title = shownBook + u" "_s + chapter;
    } else {
        QString firstText;
        QString lastText;
        // For "John 3-5", the space is at 4 and the dash at 6, giving first "3" and last "5".
        if (tail.contains(u'-')) {
            firstText = between(r, space, dash);
            lastText = r.mid(dash + 1);
        } else {
            firstText = lastText = tail;
        }
        qint64 first = 0;
        qint64 last = 0;
        if (!toNumber(firstText, first) || !toNumber(lastText, last))
            return;

        // No book has more than 150 chapters; a range typed as "1-2000000000" must
        // not keep the window busy with queries for chapters that cannot exist.
        const qint64 lastQueried = std::min<qint64>(last, kMostChapters);
        for (qint64 c = first; c <= lastQueried; ++c) {
            const QString chapter = QString::number(c);
            const QString chapterBody =
                db.QueryValue(u"SELECT body FROM \"Bible\".nodes WHERE link_id = ? LIMIT 1"_s,
                              {book + u" "_s + chapter});
            // Recomputed for each chapter; the last chapter's links are also repeated at the foot
            // of the page.
            nav = navigationFor(db, book, chapter);
            // Chapters that have no text are skipped silently.
            if (!chapterBody.isEmpty())
                body += u"<h3>"_s + shownBook + u" "_s + chapter + nav + u"</h3>"_s + chapterBody;
        }
        entry.title = shownBook + u" "_s + firstText;
        // "John 5-3" queries nothing, because the loop never runs, and the empty body ends the
        // lookup below.
        if (last > first)
            entry.title += u"-"_s + lastText;
    }

    if (body.isEmpty())
        return;
    const QString source = db.QueryValue(u"SELECT title FROM \"Bible\".source LIMIT 1"_s);
    body += u"<style>sup {color: blue;}</style><div>"_s + nav + u"</div><p><i>Source: "_s + source +
            u"</i></p>"_s;
    entry.dict = shownBook;
    entry.body = body;
    // For a chapter range the passage is empty, so nothing is highlighted.
    entry.dic_name = u"Bible"_s;
    entry.highlight = passage;
}

QString NextChapterLink(TNodesDatabase& db, const QString& link)
{
    return chapterLink(db, link, 1);
}

QString PrevChapterLink(TNodesDatabase& db, const QString& link)
{
    return chapterLink(db, link, -1);
}

QString NextBookTitle(TNodesDatabase& db, const QString& book)
{
    return bookNeighbour(db, book, 1);
}

QString PrevBookTitle(TNodesDatabase& db, const QString& book)
{
    return bookNeighbour(db, book, -1);
}

} // namespace mivo
