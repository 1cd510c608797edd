// The grammar reader, the help window and the tips window, opened from the
// input box's menu over a program folder holding the shipped course.

#include "fixtureBuilder.h"
#include "pageHarness.h"
#include "recordingDialogs.h"

#include "config/preferences.h"
#include "config/settings.h"
#include "store/catalogue.h"
#include "store/historiesDatabase.h"
#include "store/lookup.h"
#include "store/stores.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/grammar/frmGrammar.h"
#include "ui/help/frmHelp.h"
#include "ui/help/frmHelpStart.h"
#include "ui/help/tipsPlacement.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "windowTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace mivo;

using mivo::test::copyFolder;
using mivo::test::waitUntil;

namespace {

// The settings section where the grammar window keeps its size.
const QString kSection = u"MIVO: Grammar"_s;

// Gives a path in the harness's screenshot folder, creating the folder first so grab().save can
// write there.
QString screenshot(const QString& name)
{
    const QString folder = mivo::test::PageHarness::screenshotFolder();
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

// The shipped course as data/grammar holds it: unitN.html opens with
// "<!-- title: TITLE -->", unitN.gif is its picture.
struct Unit
{
    // The N of unitN, used as the entry's nid and as the key of its picture.
    qint32 nid;
    QString title;
    // The HTML that follows the title line.
    QString body;
    // The bytes of unitN.gif, left empty when there is no such file.
    QByteArray picture;
};

// Reads unit1, unit2 and so on until the first file that is missing or lacks the title line, so a
// gap in the numbering ends the course there. The pattern is anchored at the start of the text, so
// the title must be the first line. For "<!-- title: Unit 1. X -->\n\n<p>..." it yields the title
// Unit 1. X and the body "<p>...".
QList<Unit> shippedUnits()
{
    QList<Unit> units;
    static const QRegularExpression titleLine(u"^<!-- title: (.*) -->\\s*\\n"_s);
    for (qint32 n = 1;; ++n) {
        QFile html(QStringLiteral(MIVO_GRAMMAR_DATA_DIR) + u"/unit"_s + QString::number(n) +
                   u".html"_s);
        if (!html.open(QIODevice::ReadOnly))
            break;
        const QString text = QString::fromUtf8(html.readAll());
        const QRegularExpressionMatch m = titleLine.match(text);
        if (!m.hasMatch())
            break;
        QFile gif(QStringLiteral(MIVO_GRAMMAR_DATA_DIR) + u"/unit"_s + QString::number(n) +
                  u".gif"_s);
        QByteArray picture;
        if (gif.open(QIODevice::ReadOnly))
            picture = gif.readAll();
        // captured(1) is the title, and capturedLength() is the length of the whole match, title
        // line and following blank lines included.
        units.append({n, m.captured(1).trimmed(), text.mid(m.capturedLength()), picture});
    }
    return units;
}

// A shared fixture whose grammar dictionary is built from the shipped course, with AVA before it
// and the personal dictionary after it. No helper process is started.
class GrammarWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        units = shippedUnits();
        // At least three units are needed so the course has a first, a middle and a last.
        ASSERT_GE(units.size(), 3);
        fx = std::make_unique<mivo::test::FixtureBuilder>();
        fx->writeUserFiles();
        mivo::test::DictionaryFixture grammar{
            .name = u"grammar"_s, .tables = mivo::test::PixTable, .built_in = 1, .ord = 2};
        // Entries and pictures share the unit's nid, which ties each picture to its page.
        for (const Unit& u : std::as_const(units)) {
            grammar.entries.append({.title = u.title, .body = u.body, .nid = u.nid});
            grammar.pictures.append({.nid = u.nid, .img = u.picture});
        }
        fx->addDictionary({.name = u"AVA"_s,
                           .entries = {{.title = u"house"_s, .body = u"<p>ngôi nhà</p>"_s}},
                           .built_in = 1,
                           .ord = 1});
        fx->addDictionary(grammar);
        fx->addDictionary({.name = u"Cá nhân"_s, .built_in = 1, .ord = 3});
        fx->writeMainStore();
        copyFolder(QStringLiteral(MIVO_THEME_DIR), fx->programFolder() + u"themes/classic"_s);
        // The help file is copied to HelpFilePath in the program folder's help folder, which the
        // help tests read and move aside.
        QDir().mkpath(fx->programFolder() + u"help"_s);
        ASSERT_TRUE(QFile::copy(QStringLiteral(MIVO_HELP_FILE), TFormHelp::HelpFilePath()));
        stores = std::make_unique<Stores>();
        ASSERT_TRUE(dialogs.noticed(stores->OpenStores()).ok);
        form = std::make_unique<TMainForm>(*stores, dialogs);
        form->show();
    }
    static void TearDownTestSuite()
    {
        form.reset();
        stores.reset();
        DictionaryList().clear();
        fx.reset();
    }

    void SetUp() override { fx->activate(); }

    // Looks an action up by object name; returns null when there is none.
    static QAction* menuItem(const QString& name) { return form->findChild<QAction*>(name); }

    // Returns null when the item is missing or disabled, when the form has no grammar window
    // afterwards, or when that window is not shown and done loading within waitUntil's time.
    static TGrammarForm* openFromMenu()
    {
        QAction* item = menuItem(u"mnuGrammar"_s);
        if (!item || !item->isEnabled())
            return nullptr;
        item->trigger();
        TGrammarForm* grammar = form->grammarWindow();
        if (!grammar || !waitUntil([&] { return grammar->isVisible() && !grammar->isLoading(); }))
            return nullptr;
        return grammar;
    }

    // Finds the unit's entry by title in the grammar dictionary and opens it in the reader, which
    // must already exist. Returns true only if documentComplete fired in time with true as its
    // first argument.
    static bool showUnit(const Unit& unit)
    {
        TGrammarForm* grammar = form->grammarWindow();
        TNodeRec entry;
        Lookup(stores->nodes(), unit.title, u"grammar"_s, entry);
        // The spy is made before OpenOnUnit so a fast load is counted.
        QSignalSpy complete(grammar, &TGrammarForm::documentComplete);
        grammar->OpenOnUnit(entry);
        return waitUntil([&] { return !complete.isEmpty(); }) && complete.first().first().toBool();
    }

    static QVariant pageValue(const QString& script)
    {
        return mivo::test::runScript(form->grammarWindow()->browser()->page(), script);
    }

    // Column 0 is the previous unit's link and column 1 the next. The text is trimmed, and empty
    // when the cell has no link.
    static QString navigationCell(int column)
    {
        return pageValue(u"document.querySelector('table.grammarnav').rows[0].cells["_s +
                         QString::number(column) + u"].textContent.trim()"_s)
            .toString();
    }

    static qint64 historyRows()
    {
        return stores->histories().QueryValue(u"SELECT COUNT(*) FROM histories"_s).toLongLong();
    }

    // The newest history row as four fields: title, dic_name, result and learned.
    static QStringList lastHistoryRow()
    {
        const QString row = stores->histories().QueryValue(
            u"SELECT title || '|' || dic_name || '|' || result || '|' || learned FROM histories "
            u"ORDER BY id DESC LIMIT 1"_s);
        return row.split(u'|');
    }

    static inline QList<Unit> units;
    static inline std::unique_ptr<mivo::test::FixtureBuilder> fx;
    static inline std::unique_ptr<Stores> stores;
    static inline mivo::test::RecordingDialogs dialogs;
    static inline std::unique_ptr<TMainForm> form;
};

TEST_F(GrammarWindowTest, TheMenuOpensTheFirstUnitOnAFreshProgramFolder)
{
    // The built-in default names the first unit of the course as shipped.
    EXPECT_EQ(settings::GrammarUnit(), units.first().title);
    TGrammarForm* grammar = openFromMenu();
    ASSERT_NE(grammar, nullptr);
    EXPECT_EQ(grammar->currentUnit().nid, units.first().nid);
    EXPECT_EQ(grammar->windowTitle(), u"MIVO: "_s + units.first().title + u" (Grammar In Use)"_s);
    EXPECT_EQ(pageValue(u"document.querySelector('.grammartitle').textContent"_s).toString(),
              units.first().title);
    // The picture comes with the page and decodes.
    EXPECT_TRUE(pageValue(u"document.querySelector('.grammarunit img').src"_s)
                    .toString()
                    .startsWith(u"data:image/gif;base64,"_s));
    // A naturalWidth above zero means the browser decoded the picture.
    EXPECT_GT(pageValue(u"document.querySelector('.grammarunit img').naturalWidth"_s).toInt(), 0);
    EXPECT_TRUE(grammar->grab().save(screenshot(u"grammar-unit.png"_s)));
    // No message was shown while opening.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(GrammarWindowTest, TheEndsOfTheCourseLeaveANavigationCellEmpty)
{
    ASSERT_NE(openFromMenu(), nullptr);
    // Checks the first, second and last unit. With three units, i = 1 expects units[0] on the left
    // and units[2] on the right.
    for (const qsizetype i : {qsizetype(0), qsizetype(1), units.size() - 1}) {
        const Unit& unit = units[i];
        SCOPED_TRACE(unit.title.toStdString());
        ASSERT_TRUE(showUnit(unit));
        EXPECT_EQ(navigationCell(0), i == 0 ? QString() : units[i - 1].title);
        EXPECT_EQ(navigationCell(1), i == units.size() - 1 ? QString() : units[i + 1].title);
    }
}

TEST_F(GrammarWindowTest, ANeighbourLinkShowsThatUnitAndRecordsIt)
{
    TGrammarForm* grammar = openFromMenu();
    ASSERT_NE(grammar, nullptr);
    ASSERT_TRUE(showUnit(units[1]));
    struct Case
    {
        QString cell; // which link is clicked
        const Unit& shown;
    };
    // From units[1], the right-hand link shows units[2]; from there, the left-hand link goes back
    // to units[1].
    const Case cases[] = {{u"td[align=right] a"_s, units[2]}, {u"td[align=left] a"_s, units[1]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        const qint64 before = historyRows();
        QSignalSpy complete(grammar, &TGrammarForm::documentComplete);
        // A real click: the page sends the command through window.external.
        ASSERT_TRUE(pageValue(u"document.querySelector('table.grammarnav "_s + c.cell +
                              u"').click(); true"_s)
                        .toBool());
        ASSERT_TRUE(waitUntil([&] { return !complete.isEmpty(); }));
        EXPECT_EQ(grammar->currentUnit().title, c.shown.title);
        EXPECT_EQ(grammar->windowTitle(), u"MIVO: "_s + c.shown.title + u" (Grammar In Use)"_s);
        EXPECT_EQ(historyRows(), before + 1);
        // Each neighbour click adds one history row for the shown unit in the grammar dictionary,
        // with result có and learned chưa, and makes it the remembered GrammarUnit.
        EXPECT_EQ(lastHistoryRow(), (QStringList{c.shown.title, u"grammar"_s, u"có"_s, u"chưa"_s}));
        EXPECT_EQ(settings::GrammarUnit(), c.shown.title);
    }
}

// "Danh sách bài học" opens the theme's unit list in the definition window;
// a unit there comes back to the reader, recorded once.
TEST_F(GrammarWindowTest, TheUnitListOpensInTheDefinitionWindowAndLeadsBack)
{
    TGrammarForm* grammar = openFromMenu();
    ASSERT_NE(grammar, nullptr);
    TfrmWordDesc* desc = form->definitionWindow();
    QSignalSpy listShown(desc, &TfrmWordDesc::documentComplete);
    // The second a.grammarinuse link is the one that opens the unit list.
    ASSERT_TRUE(
        pageValue(u"document.querySelectorAll('a.grammarinuse')[1].click(); true"_s).toBool());
    ASSERT_TRUE(waitUntil([&] { return !listShown.isEmpty(); }));
    EXPECT_TRUE(desc->isVisible());
    // The list is a web page named grammar.html, shown in the definition window.
    EXPECT_EQ(desc->mode(), kModeWebPage);
    EXPECT_EQ(desc->pageAddress().fileName(), u"grammar.html"_s);

    // With the reader open and after it was closed: the unit shows there,
    // recorded once.
    struct Case
    {
        bool readerOpen;
        const Unit& target;
    };
    // Runs first with the reader open, then with it closed; in the second case, clicking a unit
    // opens the reader again.
    const Case cases[] = {{true, units[2]}, {false, units[3]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.title.toStdString());
        if (!c.readerOpen)
            grammar->close();
        const qint64 before = historyRows();
        QSignalSpy unitShown(grammar, &TGrammarForm::documentComplete);
        // The list's clickable links are taken to be in nid order starting from 1, so unit N is
        // the link at index N - 1.
        ASSERT_TRUE(mivo::test::runScript(desc->browser()->page(),
                                          u"document.querySelectorAll('a[onclick]')["_s +
                                              QString::number(c.target.nid - 1) +
                                              u"].click(); true"_s)
                        .toBool());
        // Waits for the unit to become the reader's current unit, then for its page to finish
        // loading.
        ASSERT_TRUE(waitUntil([&] { return grammar->currentUnit().title == c.target.title; }));
        ASSERT_TRUE(waitUntil([&] { return !unitShown.isEmpty() && !grammar->isLoading(); }));
        EXPECT_TRUE(grammar->isVisible());
        // Exactly one history row for the unit, even when the reader had to be reopened.
        EXPECT_EQ(historyRows(), before + 1);
        EXPECT_EQ(lastHistoryRow().value(0), c.target.title);
    }
    desc->hide();
}

// Enter in the floating box searches the course; the hits show in the
// definition window.
TEST_F(GrammarWindowTest, TheSearchBoxSearchesTheCourse)
{
    TGrammarForm* grammar = openFromMenu();
    ASSERT_NE(grammar, nullptr);
    // A word of the first unit's lesson.
    const QString word = u"working"_s;
    // The search word must occur in the first unit's text, so that unit's title is among the hits.
    ASSERT_TRUE(units.first().body.contains(word));
    TfrmWordDesc* desc = form->definitionWindow();
    QTest::keyClicks(grammar->searchBox(), word);
    QTest::keyClick(grammar->searchBox(), Qt::Key_Return);
    const auto pageText = [&] {
        return mivo::test::runScript(desc->browser()->page(), u"document.body.innerText"_s)
            .toString();
    };
    EXPECT_TRUE(waitUntil([&] { return pageText().contains(units.first().title); }))
        << pageText().toStdString();
    EXPECT_TRUE(desc->isVisible());
    desc->hide();
}

TEST_F(GrammarWindowTest, ResizingKeepsTheMinimumAndSkipsWidth840)
{
    TGrammarForm* grammar = openFromMenu();
    ASSERT_NE(grammar, nullptr);
    // 100 by 50 is below the minimum, so the window comes out at 160 by 75, and that is the size
    // saved.
    grammar->resize(100, 50);
    EXPECT_EQ(grammar->size(), QSize(160, 75));
    grammar->SaveIniPref();
    EXPECT_EQ(ReadIntSetting(kSection, u"Width"_s, 0), 160);
    EXPECT_EQ(ReadIntSetting(kSection, u"Height"_s, 0), 75);

    // A width of 840 is not saved: the stored width stays 160 while the height becomes 500.
    grammar->resize(840, 500);
    grammar->SaveIniPref();
    EXPECT_EQ(ReadIntSetting(kSection, u"Width"_s, 0), 160);
    EXPECT_EQ(ReadIntSetting(kSection, u"Height"_s, 0), 500);
    // Leaves the window and its saved size away from width 840 for the later tests.
    grammar->resize(850, 650);
    grammar->SaveIniPref();
}

TEST_F(GrammarWindowTest, HelpShowsTheShippedTextWhateverTheCurrentFolder)
{
    QFile shipped(QStringLiteral(MIVO_HELP_FILE));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(shipped.readAll());
    ASSERT_FALSE(text.isEmpty());

    // The current folder is any folder: the program folder's copy is read.
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    // The folder is restored right after the trigger, before any check. A failing check therefore
    // cannot leave the process in the temporary folder, which is removed when elsewhere goes out
    // of scope.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    menuItem(u"mnuHelp"_s)->trigger();
    QDir::setCurrent(before);
    TFormHelp* help = form->helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), u"Hướng dẫn"_s);
    EXPECT_EQ(help->memo()->toPlainText(), text);
    EXPECT_TRUE(help->grab().save(screenshot(u"help.png"_s)));
    help->close();

    // Without the file: a message naming it, no failure.
    const QString aside = TFormHelp::HelpFilePath() + u".aside"_s;
    // With the file moved aside, the window shows a message naming the file's path instead of
    // failing.
    ASSERT_TRUE(QFile::rename(TFormHelp::HelpFilePath(), aside));
    menuItem(u"mnuHelp"_s)->trigger();
    const QString shown = form->helpWindow()->memo()->toPlainText();
    EXPECT_TRUE(shown.startsWith(u"Không mở được tệp hướng dẫn"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(TFormHelp::HelpFilePath()));
    form->helpWindow()->close();
    // Puts the file back for the later tests.
    ASSERT_TRUE(QFile::rename(aside, TFormHelp::HelpFilePath()));
}

TEST_F(GrammarWindowTest, TipsSitAtTheCornerAndOkRemembersThem)
{
    // Writing -1 to Preferences makes ShowHelp true, so the OK button has something to turn off.
    fx->writeSetting(u"Preferences"_s, u"ShowHelp"_s, u"-1"_s);
    menuItem(u"mnuHelp"_s)->trigger();
    TFormHelp* help = form->helpWindow();
    ASSERT_NE(help, nullptr);
    QTest::mouseClick(help->tipButton(), Qt::LeftButton);
    TFormHelpStart* tips = help->tipsWindow();
    ASSERT_NE(tips, nullptr);
    ASSERT_TRUE(waitUntil([&] { return tips->isVisible(); }));
    EXPECT_EQ(tips->palette().color(QPalette::Window), QColor(0xf4, 0xf4, 0xea));
    const auto* heading = tips->findChild<QLabel*>(u"LabelHeading"_s);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), u"Bạn có biết:"_s);
    const auto* tip = tips->findChild<QLabel*>(u"LabelTip"_s);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), TFormHelpStart::TipText());
    // The window sits where TipsWindowPosition places it within the screen's available area.
    EXPECT_EQ(tips->pos(), TipsWindowPosition(tips->screen()->availableGeometry(), tips->size()));
    EXPECT_TRUE(tips->grab().save(screenshot(u"tips.png"_s)));

    EXPECT_TRUE(settings::ShowHelp());
    // OK hides the tips and stores ShowHelp as 0.
    QTest::mouseClick(tips->okButton(), Qt::LeftButton);
    EXPECT_FALSE(tips->isVisible());
    EXPECT_FALSE(settings::ShowHelp());
    EXPECT_EQ(ReadPreference(u"ShowHelp"_s, QString()), u"0"_s);
    help->close();
}

// Without the course file the menu says so and opens nothing.
TEST_F(GrammarWindowTest, WithoutTheCourseTheMenuSaysSo)
{
    // Closes the reader so the menu has to open it anew.
    if (TGrammarForm* grammar = form->grammarWindow())
        grammar->close();
    const QString course = fx->dicFolder() + u"grammar.dic"_s;
    // Moves grammar.dic aside; it is renamed back at the end.
    ASSERT_TRUE(QFile::rename(course, course + u".aside"_s));
    dialogs.messages.clear();
    menuItem(u"mnuGrammar"_s)->trigger();
    // Expects exactly one warning, and it must name the missing file's path under dic.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().kind, MessageKind::Warning);
    EXPECT_TRUE(dialogs.messages.first().text.contains(u"dic/grammar.dic"_s));
    EXPECT_FALSE(form->grammarWindow() && form->grammarWindow()->isVisible());
    ASSERT_TRUE(QFile::rename(course + u".aside"_s, course));
}

} // namespace
