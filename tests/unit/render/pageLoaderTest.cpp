/*
 * Tests how a rendered body becomes a loaded page. ComposeDocument puts the page head before the
 * body. PreparePageLoad uses the result-list and through-file flags to decide whether the page
 * goes through mivo.html and whether search.html gets a copy. WritePageFiles then writes those
 * files or throws PageFileError. The file also covers which URLs count as program pages, which
 * URLs open in the external browser, and how search text is picked and passed to the highlight
 * script. Each fixture test gets a fresh temporary folder holding a theme folder and a page
 * folder.
 */
#include "renderTestSupport.h"

#include "render/pageLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file never equals a nonempty
// page.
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
        // The page folder is separate from the theme folder, so the tests can tell which folder a
        // file went into.
        m_pages = m_dir.path() + u"/run/mivo-1"_s;
        ASSERT_TRUE(QDir().mkpath(m_pages));
    }
    QString themeFile(const QString& name) const { return m_style.themeFolder + u"/"_s + name; }
    QString pageFile(const QString& name) const { return m_pages + u"/"_s + name; }
    // Passes the fixture's page folder explicitly. PageFilesNeverGoIntoTheThemeFolder uses the
    // four-argument call, which finds the folder itself.
    PageLoad prepare(const QString& body, bool resultList, bool throughFile) const
    {
        return PreparePageLoad(m_style, body, resultList, throughFile, m_pages);
    }

    QTemporaryDir m_dir;
    PageStyle m_style;
    QString m_pages;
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
    // Each row reads resultList, throughFile, then the expected viaFile and copyToSearch. Across
    // all four combinations, a result list always goes via file and is copied to search.html;
    // otherwise throughFile alone decides the file load.
    const Case cases[] = {
        {false, false, false, false},
        {false, true, true, false},
        {true, false, true, true},
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        const PageLoad load = prepare(u"b"_s, c.resultList, c.throughFile);
        SCOPED_TRACE(testing::Message() << c.resultList << c.throughFile);
        EXPECT_EQ(load.viaFile, c.viaFile);
        EXPECT_EQ(load.copyToSearch, c.copy);
        // The html and both paths are the same for every flag combination; only url is empty, for
        // a memory load.
        EXPECT_EQ(load.html, ComposeDocument(m_style, u"b"_s));
        EXPECT_EQ(load.filePath, pageFile(u"mivo.html"_s));
        EXPECT_EQ(load.searchPath, pageFile(u"search.html"_s));
        EXPECT_EQ(load.url, c.viaFile ? QUrl::fromLocalFile(pageFile(u"mivo.html"_s)) : QUrl());
        // baseUrl is the theme folder with a trailing slash, so relative paths in the page resolve
        // inside the theme.
        EXPECT_EQ(load.baseUrl.toLocalFile(), m_style.themeFolder + u"/"_s);
    }
}

// A shorter page written over a longer old search.html must leave none of the old bytes at the
// end.
TEST_F(PageLoaderTest, ResultListLeavesSearchCopyEqualToPage)
{
    // An older list in search.html is replaced.
    {
        QFile old(pageFile(u"search.html"_s));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old list, longer than the new page ..................................");
    }
    const PageLoad load = prepare(u"<p>danh sách ư</p>"_s, true, false);
    WritePageFiles(load);
    EXPECT_EQ(readAll(pageFile(u"mivo.html"_s)), load.html.toUtf8());
    EXPECT_EQ(readAll(pageFile(u"search.html"_s)), load.html.toUtf8());
}

// A file load without a list rewrites mivo.html but keeps the search.html copy from the earlier
// list load.
TEST_F(PageLoaderTest, FileLoadWithoutListKeepsSearchCopy)
{
    const PageLoad list = prepare(u"list"_s, true, false);
    WritePageFiles(list);
    const PageLoad entry = prepare(u"entry"_s, false, true);
    WritePageFiles(entry);
    EXPECT_EQ(readAll(pageFile(u"mivo.html"_s)), entry.html.toUtf8());
    EXPECT_EQ(readAll(pageFile(u"search.html"_s)), list.html.toUtf8());
}

// A memory load writes nothing: the earlier mivo.html stays and no search.html is created.
TEST_F(PageLoaderTest, MemoryLoadTouchesNoFile)
{
    {
        QFile page(pageFile(u"mivo.html"_s));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("previous");
    }
    WritePageFiles(prepare(u"entry"_s, false, false));
    EXPECT_EQ(readAll(pageFile(u"mivo.html"_s)), QByteArray("previous"));
    EXPECT_FALSE(QFile::exists(pageFile(u"search.html"_s)));
}

TEST_F(PageLoaderTest, UnwritablePageFolderThrows)
{
    // Both a folder that does not exist and an empty folder path make the write throw.
    const QString missing = m_dir.path() + u"/no/such/folder"_s;
    EXPECT_THROW(WritePageFiles(PreparePageLoad(m_style, u"x"_s, true, false, missing)),
                 PageFileError);
    EXPECT_THROW(WritePageFiles(PreparePageLoad(m_style, u"x"_s, true, false, QString())),
                 PageFileError);
}

// An installed theme folder is shared and read-only: page files go to the
// user's private runtime folder and nothing is written into the theme.
TEST_F(PageLoaderTest, PageFilesNeverGoIntoTheThemeFolder)
{
    const QString runtime = m_dir.path() + u"/xdg"_s;
    ASSERT_TRUE(QDir().mkpath(runtime));
    // QStandardPaths expects the runtime folder to be accessible only by its owner.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // PageFolder is read while the variable points at the temporary folder; the old value is put
    // back before the checks.
    const QString folder = PageFolder();
    const PageLoad load = PreparePageLoad(m_style, u"danh sách"_s, true, false);
    WritePageFiles(load);
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    EXPECT_TRUE(folder.startsWith(runtime + u"/mivo-"_s)) << folder.toStdString();
    EXPECT_EQ(load.filePath, folder + u"/mivo.html"_s);
    EXPECT_EQ(readAll(folder + u"/search.html"_s), load.html.toUtf8());
    // The theme folder stays empty after the write.
    EXPECT_TRUE(QDir(m_style.themeFolder).isEmpty());
}

TEST_F(PageLoaderTest, ProgramPagesAreFilesOfTheThemeAndPageFolders)
{
    const QString outside = m_dir.path() + u"/elsewhere"_s;
    QDir().mkpath(outside);
    QFile(outside + u"/x.html"_s).open(QIODevice::WriteOnly);
    // A symbolic link inside the theme folder points outside it, so a page reached through the
    // link must not count as a program page.
    ASSERT_TRUE(QFile::link(outside, themeFile(u"link"_s)));
    struct Case
    {
        QUrl url;
        bool own;
    };
    // Refused: a path that climbs out with "..", a path through the link, a sibling folder whose
    // name only begins with the theme path, an unrelated file, and every non-file URL.
    const QList<Case> cases = {
        {QUrl::fromLocalFile(pageFile(u"mivo.html"_s)), true},
        {QUrl::fromLocalFile(themeFile(u"grammar.html"_s)), true},
        {QUrl::fromLocalFile(m_style.themeFolder + u"/"_s), true}, // a page from memory
        {QUrl::fromLocalFile(m_style.themeFolder + u"/../../elsewhere/x.html"_s), false},
        {QUrl::fromLocalFile(themeFile(u"link/x.html"_s)), false},
        {QUrl::fromLocalFile(m_style.themeFolder + u"-other/x.html"_s), false},
        {QUrl::fromLocalFile(u"/etc/passwd"_s), false},
        {QUrl(u"http://127.0.0.1:8765/p/spy/"_s), false},
        {QUrl(u"data:text/html,hi"_s), false},
        {QUrl(u"about:blank"_s), false},
        {QUrl(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsProgramPageAddress(c.url, m_style.themeFolder, m_pages), c.own)
            << c.url.toString().toStdString();
    }
    // With no theme folder and no page folder, no URL counts as a program page.
    EXPECT_FALSE(IsProgramPageAddress(QUrl::fromLocalFile(pageFile(u"x"_s)), QString(), QString()));
}

TEST(OpensInBrowser, OnlyWebAndMailAddresses)
{
    // In these cases only http, https, mailto and ftp open in the browser; file, script, data,
    // browser-internal and empty addresses do not.
    const QList<std::pair<QString, bool>> cases = {
        {u"http://example.org/"_s, true}, {u"https://vi.wikipedia.org/wiki/x"_s, true},
        {u"mailto:a@b.c"_s, true},        {u"ftp://example.org/f"_s, true},
        {u"file:///etc/passwd"_s, false}, {u"javascript:alert(1)"_s, false},
        {u"data:text/html,x"_s, false},   {u"chrome://settings"_s, false},
        {u"vbscript:x"_s, false},         {u""_s, false},
    };
    for (const auto& [url, opens] : cases)
        EXPECT_EQ(OpensInBrowser(QUrl(url)), opens) << url.toStdString();
}

TEST(HighlightSearchText, PicksTheSearchedPart)
{
    const QString longLine = u"In the beginning God created the heaven and the earth."_s; // 54
    struct Case
    {
        QString highlight;
        QString expected;
    };
    // Short text is kept whole. With <sup> markers, the result starts at the last marker's number.
    // In multi-line text the first line longer than 40 characters is chosen. A result longer than
    // 40 characters loses its last four, while exactly 40 is kept.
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
    // Guards the table: the boundary row must really be 40 characters long, or it would not test
    // the boundary.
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
