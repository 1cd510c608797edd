/*
 * Builds a store in which the user imported a dictionary named "AVA" holding two plain entries,
 * beside a built-in "Cá nhân", and opens it through Stores. Lookup and page composition must still
 * work: no exception and no dialog message. Idiom matches, the word family and the inflection line
 * come back empty, while BaseForm still reduces "houses".
 */
#include "fixtureBuilder.h"
#include "recordingDialogs.h"
#include "renderTestSupport.h"

#include "render/inflectionLine.h"
#include "render/pageContext.h"
#include "render/resultPage.h"
#include "store/catalogue.h"
#include "store/idioms.h"
#include "store/lookup.h"
#include "store/stores.h"
#include "store/wordForms.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo;
using namespace mivo::test;

namespace {

// A dictionary the user imported under the name "AVA": nodes only, none of the
// idioms, word families or form tables of the shipped file.
TEST(ImportedAvaPage, EntriesShowWithoutTheOptionalTables)
{
    FixtureBuilder fx;
    fx.writeUserFiles();
    // link_id 3 is the id the test later asks WordFamily for; without a family table it gives
    // nothing.
    fx.addDictionary({.name = u"AVA"_s,
                      .entries = {{.title = u"house"_s,
                                   .body = u"<p>ngôi nhà</p>"_s,
                                   .synonyms = u"home"_s,
                                   .link_id = 3},
                                  {.title = u"running"_s, .body = u"<p>sự chạy</p>"_s}},
                      .ord = 1});
    fx.addDictionary({.name = u"Cá nhân"_s, .built_in = 1, .ord = 2});
    fx.writeMainStore();
    RecordingDialogs dialogs;
    Stores stores;
    ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);

    PageContext ctx;
    ctx.showInfoPanel = true;
    Lookup(stores.nodes(), u"house"_s, u"AVA"_s, ctx.entry);
    ASSERT_FALSE(ctx.entry.isEmpty());
    ctx.entry.dic_name = u"AVA"_s;
    QString page;
    EXPECT_NO_THROW(page = ComposeResultPage(stores.nodes(), ctx));
    EXPECT_TRUE(page.contains(u"<p>ngôi nhà</p>"_s));
    EXPECT_TRUE(page.contains(u"class=\"synonyms\""_s)); // the column still shows
    EXPECT_TRUE(IdiomMatches(stores.nodes(), u"house"_s).isEmpty());
    EXPECT_TRUE(WordFamily(stores.nodes(), 3).isEmpty());

    TNodeRec running;
    Lookup(stores.nodes(), u"running"_s, u"AVA"_s, running);
    ASSERT_FALSE(running.isEmpty());
    running.dic_name = u"AVA"_s;
    EXPECT_EQ(InflectionLine(stores.nodes(), running), QString());
    // BaseForm still maps "houses" to "house" with no form tables.
    EXPECT_EQ(BaseForm(stores.nodes(), u"houses"_s), u"house"_s);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // Clears the list DictionaryList() returns, so that later tests in this binary start without
    // these dictionaries.
    DictionaryList().clear();
}

} // namespace
