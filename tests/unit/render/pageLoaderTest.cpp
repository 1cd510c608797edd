#include "renderTestSupport.h"

#include "render/pageLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PageLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_style.themeFolder = m_dir.path() + u"/themes/classic"_s;
        ASSERT_TRUE(QDir().mkpath(m_style.themeFolder));
    }
    QString themeFile(const QString& name) const { return m_style.themeFolder + u"/"_s + name; }

    QTemporaryDir m_dir;
    PageStyle m_style;
};

TEST_F(PageLoaderTest, DocumentIsHeadThenBody)
{
    const QString body = u"<span class=\"t\">nhà</span><br /></body></html>"_s;
    const QString html = ComposeDocument(m_style, body);
    EXPECT_EQ(html, PageHead(m_style) + body);
    EXPECT_TRUE(html.startsWith(u"<html xmlns="_s));
}

TEST_F(PageLoaderTest, LoadDecisionByFlags)
{
    struct Case
    {
        bool resultList;
        bool throughFile;
        bool viaFile;
        bool copy;
    };
    const Case cases[] = {
        {false, false, false, false},
        {false, true, true, false},
        {true, false, true, true},
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        const PageLoad load = PreparePageLoad(m_style, u"b"_s, c.resultList, c.throughFile);
        SCOPED_TRACE(testing::Message() << c.resultList << c.throughFile);
        EXPECT_EQ(load.viaFile, c.viaFile);
        EXPECT_EQ(load.copyToSearch, c.copy);
        EXPECT_EQ(load.html, ComposeDocument(m_style, u"b"_s));
        EXPECT_EQ(load.filePath, themeFile(u"mivo.html"_s));
        EXPECT_EQ(load.searchPath, themeFile(u"search.html"_s));
        EXPECT_EQ(load.url, c.viaFile ? QUrl::fromLocalFile(themeFile(u"mivo.html"_s)) : QUrl());
        EXPECT_EQ(load.baseUrl.toLocalFile(), m_style.themeFolder + u"/"_s);
    }
}

TEST_F(PageLoaderTest, ResultListLeavesSearchCopyEqualToPage)
{
    // An older list in search.html is replaced.
    {
        QFile old(themeFile(u"search.html"_s));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old list, longer than the new page ..................................");
    }
    const PageLoad load = PreparePageLoad(m_style, u"<p>danh sách ư</p>"_s, true, false);
    WritePageFiles(load);
    EXPECT_EQ(readAll(themeFile(u"mivo.html"_s)), load.html.toUtf8());
    EXPECT_EQ(readAll(themeFile(u"search.html"_s)), load.html.toUtf8());
}

TEST_F(PageLoaderTest, FileLoadWithoutListKeepsSearchCopy)
{
    const PageLoad list = PreparePageLoad(m_style, u"list"_s, true, false);
    WritePageFiles(list);
    const PageLoad entry = PreparePageLoad(m_style, u"entry"_s, false, true);
    WritePageFiles(entry);
    EXPECT_EQ(readAll(themeFile(u"mivo.html"_s)), entry.html.toUtf8());
    EXPECT_EQ(readAll(themeFile(u"search.html"_s)), list.html.toUtf8());
}

TEST_F(PageLoaderTest, MemoryLoadTouchesNoFile)
{
    {
        QFile page(themeFile(u"mivo.html"_s));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("previous");
    }
    WritePageFiles(PreparePageLoad(m_style, u"entry"_s, false, false));
    EXPECT_EQ(readAll(themeFile(u"mivo.html"_s)), QByteArray("previous"));
    EXPECT_FALSE(QFile::exists(themeFile(u"search.html"_s)));
}

TEST_F(PageLoaderTest, UnwritableThemeFolderThrows)
{
    PageStyle missing = m_style;
    missing.themeFolder = m_dir.path() + u"/no/such/folder"_s;
    EXPECT_THROW(WritePageFiles(PreparePageLoad(missing, u"x"_s, true, false)), PageFileError);
}

TEST(HighlightSearchText, PicksTheSearchedPart)
{
    const QString longLine = u"In the beginning God created the heaven and the earth."_s; // 54
    struct Case
    {
        QString highlight;
        QString expected;
    };
    const Case cases[] = {
        {u"tình yêu"_s, u"tình yêu"_s},
        {u"<sup>1</sup> ab <sup>2</sup>love"_s, u"2</sup>love"_s},
        {u"short\n"_s + longLine + u"\nsecond long line that is also over forty chars"_s,
         longLine.left(longLine.size() - 4)},
        {u"exactly forty characters long, no more!!"_s,
         u"exactly forty characters long, no more!!"_s},
        {u"<sup>3</sup>"_s + longLine, QString(u"3</sup>"_s + longLine).chopped(4)},
        {QString(), QString()},
    };
    ASSERT_EQ(cases[3].highlight.size(), 40);
    for (const Case& c : cases)
        EXPECT_EQ(HighlightSearchText(c.highlight), c.expected) << c.highlight.toStdString();
}

TEST(HighlightScript, CarriesTheTextAsAScriptString)
{
    const QString script = HighlightScript(u"it's </script>"_s);
    EXPECT_TRUE(script.endsWith(u"('it\\'s \\u003c/script\\u003e')"_s)) << script.toStdString();
    EXPECT_TRUE(script.contains(u"background-color: #FFFF79; margin-left: 3px;"_s));
}

} // namespace
