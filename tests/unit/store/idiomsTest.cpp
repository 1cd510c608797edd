#include "lookupFixture.h"

#include "render/idiomLinks.h"
#include "store/dictPaths.h"
#include "store/idioms.h"
#include "store/storeError.h"

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

class IdiomsTest : public LookupTest
{
};

TEST_F(IdiomsTest, EachIdiomOpensWhereItIsHeld)
{
    // "it's a break" is in the idioms table but no dictionary holds it.
    QStringList found;
    for (const IdiomMatch& m : IdiomMatches(db(), u"break"_s))
        found.append(m.title + u'|' + m.dictionary);
    EXPECT_EQ(found, (QStringList{u"break the ice|AVA"_s, u"break a leg|Anh Anh"_s}));

    const QString links = IdiomLinks(db(), u"break"_s, 10);
    EXPECT_EQ(links.count(u"idiom_text"_s), 2);
    EXPECT_TRUE(links.contains(u"external.ShowURL('break the ice|AVA-')"_s)) << links.toStdString();
    EXPECT_TRUE(links.contains(u"external.ShowURL('break a leg|Anh Anh-')"_s));
    // The tooltip is the body's text, escaped for the attribute.
    EXPECT_TRUE(links.contains(u"title=\"phá &quot;băng&quot;\""_s)) << links.toStdString();
    EXPECT_TRUE(links.endsWith(u"break a leg</a>"_s));
    EXPECT_FALSE(links.endsWith(u", </a>"_s));

    // A word that is also a column name is still compared as a word.
    EXPECT_EQ(IdiomLinks(db(), u"title"_s, 3).count(u"idiom_text"_s), 1);
    EXPECT_EQ(IdiomLinks(db(), u"ice"_s, 1).count(u"idiom_text"_s), 2);
}

TEST_F(IdiomsTest, IdiomLinksGivesNothingWhenItShouldNot)
{
    EXPECT_EQ(IdiomLinks(db(), u"break"_s, 0), u""_s);
    EXPECT_EQ(IdiomLinks(db(), u"break"_s, -1), u""_s);
    EXPECT_EQ(IdiomLinks(db(), u"Có phải bạn muốn tìm? break"_s, 1), u""_s);
    EXPECT_EQ(IdiomLinks(db(), u"nowhere"_s, 1), u""_s);
    EXPECT_EQ(IdiomLinks(db(), u"ice cream"_s, 1), u""_s); // only itself
}

TEST_F(IdiomsTest, IdiomLinksSurvivesFullTextQuerySyntax)
{
    // Queries the full-text engine rejects find nothing.
    for (const QString& word : {u"\"break"_s, u"break\""_s, u"OR"_s, u"break OR"_s, u"NEAR"_s}) {
        SCOPED_TRACE(word.toStdString());
        QString links = u"unset"_s;
        EXPECT_NO_THROW(links = IdiomLinks(db(), word, 1));
        EXPECT_EQ(links, u""_s);
    }
    // Queries it accepts keep their full-text meaning.
    for (const QString& word : {u"break*"_s, u"-break"_s, u"*"_s, u"break'"_s, u"title:break"_s,
                                u"body:nghỉ"_s, u"(break"_s, u"break)"_s}) {
        SCOPED_TRACE(word.toStdString());
        QString links;
        EXPECT_NO_THROW(links = IdiomLinks(db(), word, 1));
        if (!links.isEmpty()) {
            EXPECT_TRUE(links.startsWith(u"<a class=\"idiom_text\""_s));
            EXPECT_TRUE(links.endsWith(u"</a>"_s));
            EXPECT_FALSE(links.endsWith(u", </a>"_s));
        }
    }
    EXPECT_EQ(IdiomLinks(db(), u"break*"_s, 1).count(u"idiom_text"_s), 2);
}

// A store without AVA's idioms table (no AVA attached, or a dictionary
// imported under that name) has no idioms: the page shows without them.
TEST_F(IdiomsTest, IdiomLinksAreEmptyWithoutTheIdiomsTable)
{
    TNodesDatabase bare;
    bare.setFileName(MainStoreFileName());
    bare.setKey(fixture().key());
    bare.Open();
    QString links;
    EXPECT_NO_THROW(links = IdiomLinks(bare, u"break"_s, 1));
    EXPECT_EQ(links, QString());
}
