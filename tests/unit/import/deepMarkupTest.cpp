// Markup nested far deeper than any dictionary's: the sanitiser, and an
// import of it through mivo-cli, end in time with the text kept.

#include "fixtureBuilder.h"
#include "importTestHelpers.h"

#include "import/bodyHtml.h"
#include "import/nestingCap.h"

#include <gumbo.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

constexpr int kLevels = 100000;

QByteArray repeated(const QByteArray& piece, int times)
{
    QByteArray out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The deepest element nesting of html as an HTML5 parser builds it, walked
// without recursion; elementCount counts the elements.
int TreeDepth(const QByteArray& html, int* elementCount = nullptr)
{
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_DIV;
    GumboOutput* output = gumbo_parse_with_options(&options, html.constData(), size_t(html.size()));
    int deepest = 0;
    int elements = 0;
    std::vector<std::pair<const GumboNode*, int>> stack{{output->root, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT)
            continue;
        ++elements;
        deepest = std::max(deepest, depth);
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            stack.emplace_back(static_cast<const GumboNode*>(children.data[i]), depth + 1);
    }
    // Released only when shallow: gumbo frees its tree recursively.
    if (deepest < 5000)
        gumbo_destroy_output(&options, output);
    if (elementCount)
        *elementCount = elements - 1; // the fragment's root
    return deepest;
}

struct DeepCase
{
    const char* what;
    QByteArray open;
    QByteArray close;
    bool textKept = true; // false: the sanitiser drops that element with its text
};

// Nesting kinds at 100,000 levels: each leaves a page no deeper than the cap
// (plus the few elements a parser adds), with its text.
TEST(DeepMarkupTest, HundredThousandLevelsAreFlattenedWithTheirTextKept)
{
    const QList<DeepCase> cases = {
        {"div", "<div>", "</div>"},
        {"bold, never closed", "<b>", ""},
        {"unknown element", "<x-y class=\"a\">", "</x-y>"},
        {"span with a quoted '>'", "<span title=\"a>b\">", "</span>"},
        {"table cells", "<table><tr><td>", "</td></tr></table>"},
        {"list in list", "<ul><li>", "</li></ul>"},
        {"font, never closed", "<font color=red>", ""},
        {"svg groups", "<svg><g>", "", false},
    };
    for (const DeepCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray html = repeated(c.open, kLevels) + "lời giải" + repeated(c.close, kLevels);
        const QString out = SanitizeHtml(QString::fromUtf8(html));
        EXPECT_EQ(out.contains(u"lời giải"_s), c.textKept) << out.left(200).toStdString();
        EXPECT_LE(TreeDepth(out.toUtf8()), 1100);
    }
}

// Long runs of elements whose end the markup leaves out are siblings, not a
// nesting: none of them is lost to the cap.
TEST(DeepMarkupTest, SiblingsWithImpliedEndsAreAllKept)
{
    const QList<DeepCase> cases = {
        {"li", "<li>mục", ""},
        {"p", "<p>đoạn", ""},
        {"dt/dd", "<dt>từ<dd>nghĩa", ""},
        {"option", "<option>chọn", ""},
        {"a", "<a href=\"#x\">liên kết", ""},
    };
    for (const DeepCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray html = "<ul><dl><select>" + repeated(c.open, 3000);
        const QByteArray capped = CapNestingDepth(html, 512);
        EXPECT_EQ(capped, html);
    }
    const QString list = SanitizeHtml(QString::fromUtf8("<ul>" + repeated("<li>mục", 3000)));
    EXPECT_EQ(list.count(u"<li>"_s), 3000);
}

TEST(DeepMarkupTest, TheCapDropsOnlyTheStartAndEndTagsPastTheDepth)
{
    struct Case
    {
        QByteArray in;
        QByteArray out;
    };
    const QList<Case> cases = {
        {"<div><div><div>x</div></div></div>", "<div><div>x</div></div>"},
        {"<b><i><u>x</u></i></b>y", "<b><i>x</i></b>y"},
        // Quoted '>' and tags inside attribute values, comments and scripts
        // are not elements.
        {"<a title='<div><div>'><!-- <p><p> --><script><b><b></script>x</a>",
         "<a title='<div><div>'><!-- <p><p> --><script><b><b></script>x</a>"},
        // Void elements and stray end tags never count.
        {"<div><br><img src=a><hr></span><div>x</div></div>",
         "<div><br><img src=a><hr></span><div>x</div></div>"},
        // An end tag closes what was opened after its element.
        {"<div><span><em>x</div><div>y</div>", "<div><span>x</div><div>y</div>"},
        // A tag without its '>' is not one.
        {"<div><div>x<div", "<div><div>x<div"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CapNestingDepth(c.in, 2), c.out) << c.in.toStdString();
}

// The case: a StarDict dictionary of HTML definitions, one of them
// 100,000 <div> deep, imported by mivo-cli. It used to end in a crash.
TEST(DeepMarkupTest, MivoCliImportsADictionaryOfDeepMarkup)
{
    FixtureBuilder fx;
    fx.writeUserFiles();
    fx.addDictionary({.name = u"Cá nhân"_s, .built_in = 1});
    fx.writeMainStore();
    QTemporaryDir sources;
    const QByteArray deep = repeated("<div>", kLevels) + "sâu" + repeated("</div>", kLevels);
    const QString ifo = WriteStarDict(sources.path(), u"sau"_s,
                                      {{"deep", deep}, {"plain", "<b>bình thường</b>"}}, "h");
    const auto run = [&](const QStringList& args) {
        QProcess cli;
        cli.start(QStringLiteral(MIVO_CLI_PATH),
                  QStringList{u"--program-dir"_s, fx.programFolder()} + args);
        EXPECT_TRUE(cli.waitForFinished(300000));
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        return std::make_pair(cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput() +
                                                                cli.readAllStandardError()));
    };
    const auto imported =
        run({u"import"_s, u"--format"_s, u"stardict"_s, u"--name"_s, u"Sâu"_s, ifo});
    ASSERT_EQ(imported.first, 0) << imported.second.toStdString();
    const auto deepWord = run({u"lookup"_s, u"deep"_s, u"--dict"_s, u"Sâu"_s});
    EXPECT_EQ(deepWord.first, 0);
    EXPECT_TRUE(deepWord.second.contains(u"sâu"_s)) << deepWord.second.left(300).toStdString();
    const auto plainWord = run({u"lookup"_s, u"plain"_s, u"--dict"_s, u"Sâu"_s});
    EXPECT_TRUE(plainWord.second.contains(u"bình thường"_s)) << plainWord.second.toStdString();
    EXPECT_TRUE(QDir(fx.dicFolder()).entryList({u"*.part*"_s}, QDir::Files).isEmpty());
}

} // namespace
