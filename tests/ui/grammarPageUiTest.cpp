// The grammar unit page in a real browser: titles with quotes and markup show
// as written and their links send exactly their unit.

#include "pageHarness.h"

#include "format/pageCommand.h"
#include "render/grammarPage.h"
#include "render/pageHead.h"
#include "render/pageLoader.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo;
using mivo::test::PageHarness;

namespace {

// Each case gives unit 4 neighbour titles with quotes, with markup and a closing script tag, with
// a title that closes a quoted script string, or with a backslash and a percent escape. An empty
// title means that cell has no link, and the cell then reads as an empty string.
TEST(GrammarPageUiTest, NeighbourTitlesShowAsWrittenAndClickBackToTheirUnit)
{
    PageHarness& harness = PageHarness::shared();
    struct Case
    {
        QString previous;
        QString next;
    };
    const Case cases[] = {
        {u"Unit 3. It's \"going to\""_s, u"Unit 5. <b>will</b> & shall</script>"_s},
        {QString(), u"Unit 2. ');alert(1)//"_s},
        {u"Unit 9. a\\b %25 \"x\""_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previous.toStdString() + " / " + c.next.toStdString());
        GrammarPageParts parts;
        parts.unit.nid = 4;
        parts.unit.dic_name = u"grammar"_s;
        // The unit's own title carries markup, which must come back as text, not as an italic
        // element.
        parts.unit.title = u"Unit 4. <i>x</i>"_s;
        parts.previousTitle = c.previous;
        parts.nextTitle = c.next;
        ASSERT_TRUE(harness.loadHtml(ComposeDocument(PageStyle(), GrammarUnitBody(parts))));
        EXPECT_EQ(harness.runJavaScript(u"document.querySelector('.grammartitle').textContent"_s)
                      .toString(),
                  parts.unit.title);
        const QString titles[] = {c.previous, c.next};
        for (int cell = 0; cell < 2; ++cell) {
            // Cell 1 holds the previous link and cell 2 the next one.
            const QString selector =
                u"table.grammarnav td:nth-child("_s + QString::number(cell + 1) + u") a"_s;
            const QString shown =
                harness
                    .runJavaScript(u"(function(){var a=document.querySelector('"_s + selector +
                                   u"'); return a ? a.textContent : '';})()"_s)
                    .toString();
            EXPECT_EQ(shown, titles[cell]);
            if (titles[cell].isEmpty())
                continue;
            harness.bridge().clear();
            ASSERT_TRUE(harness.click(selector));
            const QStringList sent = harness.bridge().shownUrls();
            // One click sends exactly one command. It must parse to a word command for that exact
            // title in the grammar dictionary, with KeepChoice.
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(ParsePageCommand(sent.first()),
                      WordCommand(titles[cell], u"grammar"_s, WordLoad::KeepChoice));
        }
        harness.bridge().clear();
        // The course link sends the page name grammar.html as it is.
        ASSERT_TRUE(harness.click(u"a.grammarinuse"_s));
        EXPECT_EQ(harness.bridge().shownUrls(), QStringList{u"grammar.html"_s});
    }
}

} // namespace
