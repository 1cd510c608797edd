/*
 * Tests Bible lookups made through Lookup with the "Bible" dictionary on the LookupTest database.
 * It covers verse, range and chapter references, marking the passage in a bible_highlight bold
 * tag, the previous/next chapter and book links, and refusing malformed references. Every lookup
 * starts from a record whose body and highlight read "untouched", so a test can tell whether
 * Lookup wrote anything. The constants spell out the exact HTML expected for Giăng 3.
 */
#include "lookupFixture.h"

#include "store/lookup.h"
#include "store/scripture.h"

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// Verses are delimited by <sup> markers, so a verse runs from its own marker to the next marker or
// to the closing </p>.
const QString kChapter3 =
    u"<p><sup>1</sup>Có một người. <sup>16</sup>Vì Đức Chúa Trời yêu thương. <sup>17</sup>Vả, "
    u"Đức Chúa Trời. <sup>18</sup>Ai tin Con. <sup>19</sup>Sự sáng. <sup>20</sup>Kẻ làm ác.</p>"_s;

// The navigation block of "giăng 3", written out in full.
const QString kNavJohn3 =
    u"<span style=\"font-size: 12px;\"><a  href=\"javascript:void(0);\" "
    u"onclick='external.ShowURL(\"giăng 2|Bible-\")' title=\"giăng 2\" class=\"dic active "
    u"bible\" >Chương trước</a>  "
    u"<span style=\"font-size: 12px;\"><a  href=\"javascript:void(0);\" "
    u"onclick='external.ShowURL(\"giăng 4|Bible-\")' title=\"giăng 4\" class=\"dic active "
    u"bible\" >Chương sau</a>  "
    u"&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<a  href=\"javascript:void(0);\" "
    u"onclick='external.ShowURL(\"sáng thế ký 1|Bible-\")' title=\"Sách sáng thế ký\" "
    u"class=\"dic active bible\" >Sách trước</a></span>"
    u"<a  href=\"javascript:void(0);\" onclick='external.ShowURL(\"khải huyền 1|Bible-\")' "
    u"title=\"Sách khải huyền\" class=\"dic active bible\" >Sách sau</a></span>"_s;

// Follows every chapter body: a style for verse numbers, the navigation block again, and a source
// line.
const QString kTail = u"<style>sup {color: blue;}</style><div>"_s + kNavJohn3 +
                      u"</div><p><i>Source: Bản Truyền Thống 1926</i></p>"_s;

} // namespace

class ScriptureTest : public LookupTest
{
protected:
    // Presets body and highlight so a case where Lookup leaves them alone can be told apart from
    // one that writes empty text.
    static TNodeRec lookUp(const QString& reference)
    {
        TNodeRec e;
        e.body = u"untouched"_s;
        e.highlight = u"untouched"_s;
        Lookup(db(), reference, u"Bible"_s, e);
        return e;
    }
};

TEST_F(ScriptureTest, AVerseReferenceMarksTheVerseInItsChapter)
{
    const QString verse = u"<sup>16</sup>Vì Đức Chúa Trời yêu thương. "_s;
    // The highlight is exactly the verse text including its trailing space. The body is the
    // navigation, a <br />, this marked chapter and kTail.
    const QString marked = u"<p><sup>1</sup>Có một người. <b class=\"bible_highlight\">"_s + verse +
                           u"</b><sup>17</sup>Vả, Đức Chúa Trời. <sup>18</sup>Ai tin "
                           u"Con. <sup>19</sup>Sự sáng. <sup>20</sup>Kẻ làm ác.</p>"_s;
    // Separators and book names that all read as John 3:16.
    for (const QString& reference :
         {u"Giăng 3:16"_s, u"Giăng 3, 16"_s, u"Giăng 3 ,16"_s, u"Giăng 3,16"_s, u"Giăng 3.16"_s,
          u"Giăng 3: 16"_s, u"Giăng  3:16"_s, u"giăng 3:16"_s, u"Gi 3:16"_s, u"John 3:16"_s,
          u"Gg 3:16"_s}) {
        SCOPED_TRACE(reference.toStdString());
        const TNodeRec e = lookUp(reference);
        EXPECT_EQ(e.title, u"Giăng 3"_s);
        EXPECT_EQ(e.dict, u"Giăng"_s);
        EXPECT_EQ(e.dic_name, u"Bible"_s);
        EXPECT_EQ(e.highlight, verse);
        // The title takes the book's stored form whatever case or abbreviation was typed, and dict
        // gets the book name alone.
        EXPECT_EQ(e.body, kNavJohn3 + u"<br />"_s + marked + kTail);
    }
}

TEST_F(ScriptureTest, AVerseRangeRunsToTheNextVerseOrTheChapterEnd)
{
    struct Case
    {
        QString reference;
        QString passage;
    };
    // A range stops at the marker after its last verse, so 16-18 ends before <sup>19</sup>. Ending
    // at verse 20, the passage runs on to the chapter's </p>.
    const Case cases[] = {
        {u"Giăng 3:16-18"_s,
         u"<sup>16</sup>Vì Đức Chúa Trời yêu thương. <sup>17</sup>Vả, Đức Chúa Trời. "
         u"<sup>18</sup>Ai tin Con. "_s},
        {u"Giăng 3.17-18"_s, u"<sup>17</sup>Vả, Đức Chúa Trời. <sup>18</sup>Ai tin Con. "_s},
        {u"Giăng 3:19-20"_s, u"<sup>19</sup>Sự sáng. <sup>20</sup>Kẻ làm ác.</p>"_s},
        {u"Giăng 3:20"_s, u"<sup>20</sup>Kẻ làm ác.</p>"_s},
        // A verse the chapter does not have: from the start of the chapter.
        {u"Giăng 3:40"_s, kChapter3},
        // Reversed: the end marker comes first, nothing is marked.
        {u"Giăng 3:18-16"_s, u""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference.toStdString());
        const TNodeRec e = lookUp(c.reference);
        EXPECT_EQ(e.title, u"Giăng 3"_s);
        EXPECT_EQ(e.highlight, c.passage);
        if (!c.passage.isEmpty()) {
            EXPECT_TRUE(
                e.body.contains(u"<b class=\"bible_highlight\">"_s + c.passage + u"</b>"_s));
        } else {
            // With nothing marked, the body is the plain chapter with navigation and tail.
            EXPECT_EQ(e.body, kNavJohn3 + u"<br />"_s + kChapter3 + kTail);
        }
    }
}

TEST_F(ScriptureTest, AChapterReferenceListsWholeChapters)
{
    struct Case
    {
        QString reference;
        QString title;
        QStringList headings; // "" = body untouched
    };
    // The typed form becomes the title only when more than one chapter is asked for: 5-3 and 5-5
    // give "Giăng 5". The reversed 5-3 also leaves body and highlight untouched. The fixture lacks
    // chapters 6 to 8, so 5-9 lists only 5 and 9.
    const Case cases[] = {
        {u"Giăng 3"_s, u"Giăng 3"_s, {u"Giăng 3"_s}},
        {u"Giăng 3-5"_s, u"Giăng 3-5"_s, {u"Giăng 3"_s, u"Giăng 4"_s, u"Giăng 5"_s}},
        // Numeric, not textual, order.
        {u"Giăng 9-10"_s, u"Giăng 9-10"_s, {u"Giăng 9"_s, u"Giăng 10"_s}},
        // The typed digits make the title; the chapters are numbers.
        {u"Giăng 03"_s, u"Giăng 03"_s, {u"Giăng 3"_s}},
        // Chapters that do not exist are left out.
        {u"Giăng 5-9"_s, u"Giăng 5-9"_s, {u"Giăng 5"_s, u"Giăng 9"_s}},
        {u"Giăng 5-3"_s, u"Giăng 5"_s, {}},
        {u"Giăng 5-5"_s, u"Giăng 5"_s, {u"Giăng 5"_s}},
        // A range far past any book ends with the chapters there are, at once.
        {u"Giăng 9-2000000000"_s, u"Giăng 9-2000000000"_s, {u"Giăng 9"_s, u"Giăng 10"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference.toStdString());
        const TNodeRec e = lookUp(c.reference);
        EXPECT_EQ(e.title, c.title);
        // Listing chapters clears the highlight to empty; when nothing is listed it keeps its
        // preset value.
        EXPECT_EQ(e.highlight, c.headings.isEmpty() ? u"untouched"_s : u""_s);
        if (c.headings.isEmpty()) {
            EXPECT_EQ(e.body, u"untouched"_s);
            continue;
        }
        // There is one <h3> per chapter, found in the listed order: each search starts just past
        // the previous heading.
        EXPECT_EQ(e.body.count(u"<h3>"_s), c.headings.size());
        qsizetype from = 0;
        for (const QString& heading : c.headings) {
            const qsizetype at = e.body.indexOf(u"<h3>"_s + heading + u"<span"_s, from);
            EXPECT_GE(at, from) << heading.toStdString();
            from = at + 1;
        }
        EXPECT_TRUE(e.body.endsWith(u"</i></p>"_s));
    }

    // The three chapters of 3-5 with their own navigation, then the last one again.
    const TNodeRec e = lookUp(u"Giăng 3"_s);
    // A single chapter puts its navigation inside the <h3>, followed by the chapter and kTail.
    EXPECT_EQ(e.body, u"<h3>Giăng 3"_s + kNavJohn3 + u"</h3>"_s + kChapter3 + kTail);
}

TEST_F(ScriptureTest, NavigationLeavesOutWhatDoesNotExist)
{
    const TNodeRec first = lookUp(u"Sáng thế ký 1"_s);
    // The first chapter of the first book has no previous links. Its next-book link is giăng 1,
    // and the title comes back with each word capitalised.
    ASSERT_EQ(first.title, u"Sáng Thế Ký 1"_s);
    EXPECT_FALSE(first.body.contains(u"Chương trước"_s));
    EXPECT_FALSE(first.body.contains(u"Sách trước"_s));
    EXPECT_TRUE(first.body.contains(u"(\"sáng thế ký 2|Bible-\")"_s));
    EXPECT_TRUE(first.body.contains(u"(\"giăng 1|Bible-\")' title=\"Sách giăng\""_s));

    const TNodeRec last = lookUp(u"Kh 2:1"_s);
    ASSERT_EQ(last.title, u"Khải Huyền 2"_s);
    EXPECT_FALSE(last.body.contains(u"Chương sau"_s));
    EXPECT_FALSE(last.body.contains(u"Sách sau"_s));
    EXPECT_TRUE(last.body.contains(u"Chương trước"_s));
    EXPECT_TRUE(last.body.contains(u"Sách trước"_s));

    // With all four inputs empty nothing is written. With only a next book given, the link points
    // to chapter 1 of that book.
    EXPECT_EQ(BibleNavigation(u""_s, u""_s, u""_s, u""_s), u""_s);
    EXPECT_EQ(BibleNavigation(u""_s, u""_s, u""_s, u"x"_s),
              u"<a  href=\"javascript:void(0);\" onclick='external.ShowURL(\"x 1|Bible-\")' "
              u"title=\"Sách x\" class=\"dic active bible\" >Sách sau</a></span>"_s);
}

TEST_F(ScriptureTest, ChapterAndBookNeighbours)
{
    // Links come back lower-cased. The previous chapter of giăng 1 is the last chapter of the book
    // before it. A chapter the fixture lacks (7) or a reference with a quote gives an empty link.
    EXPECT_EQ(NextChapterLink(db(), u"Giăng 3"_s), u"giăng 4"_s);
    EXPECT_EQ(PrevChapterLink(db(), u"giăng 1"_s), u"sáng thế ký 2"_s);
    EXPECT_EQ(PrevChapterLink(db(), u"sáng thế ký 1"_s), u""_s);
    EXPECT_EQ(NextChapterLink(db(), u"khải huyền 2"_s), u""_s);
    EXPECT_EQ(NextChapterLink(db(), u"giăng 7"_s), u""_s);
    EXPECT_EQ(NextChapterLink(db(), u"giăng' 3"_s), u""_s);

    // Book neighbours come back lower-cased; a book the fixture lacks (Mác) has none.
    EXPECT_EQ(NextBookTitle(db(), u"Giăng"_s), u"khải huyền"_s);
    EXPECT_EQ(PrevBookTitle(db(), u"giăng"_s), u"sáng thế ký"_s);
    EXPECT_EQ(PrevBookTitle(db(), u"sáng thế ký"_s), u""_s);
    EXPECT_EQ(NextBookTitle(db(), u"khải huyền"_s), u""_s);
    EXPECT_EQ(NextBookTitle(db(), u"Mác"_s), u""_s);
}

TEST_F(ScriptureTest, BadReferencesWriteNothing)
{
    // Malformed references include a missing chapter, quotes, letters or a trailing dash where
    // digits belong, an unknown book, and eleven-digit numbers. For each, Lookup must neither
    // throw nor touch title or body.
    for (const QString& reference :
         {u"Giăng"_s, u"316"_s, u"Giăng's 3:16"_s, u"Giăng 3:1'6"_s, u"Giăng 3'"_s,
          u"Giăng 3:16' OR '1'='1"_s, u"Mác 3:16"_s, u"Giăng 3:a"_s, u"Giăng 3:16-"_s,
          u"Giăng 3-x"_s, u"Giăng 3:99999999999"_s, u"Giăng 99999999999"_s}) {
        SCOPED_TRACE(reference.toStdString());
        TNodeRec e;
        e.title = u"kept"_s;
        e.body = u"kept"_s;
        EXPECT_NO_THROW(Lookup(db(), reference, u"Bible"_s, e));
        EXPECT_EQ(e.title, u"kept"_s);
        EXPECT_EQ(e.body, u"kept"_s);
    }
}
