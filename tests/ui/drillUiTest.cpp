#include "fixtureBuilder.h"
#include "lessonFixture.h"
#include "pageHarness.h"
#include "recordingDialogs.h"

#include "config/settings.h"
#include "format/bodyWriter.h"
#include "platform/helperProcess.h"
#include "render/multiWordPage.h"
#include "store/catalogue.h"
#include "store/mivoDatabase.h"
#include "store/pravoSettings.h"
#include "store/stores.h"
#include "ui/browse/frmHistory.h"
#include "ui/browse/historyModel.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/main/frmMain.h"
#include "ui/prefs/frmStatus.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QWebEngineView>

#include "windowTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace mivo;

using mivo::test::copyFolder;
using mivo::test::waitUntil;

namespace {

// Puts one example in one meaning in one group under label and renders it with WriteBody. The
// drill add later reads these parts back from the page. For house, the label danh từ, the meaning
// ngôi nhà and the example {A house., Nhà.} come back as pos n., meaning ngôi nhà and example "A
// house. Nhà.", with the two example halves joined by a space.
QString body(const QString& label, const QString& meaning, const BodyExample& example)
{
    BodyMeaning m;
    m.text = meaning;
    m.examples = {example};
    BodyGroup g;
    g.label = label;
    g.meanings = {m};
    return WriteBody({g});
}

// Gives a file path in the harness's screenshot folder, creating the folder first so that
// grab().save has somewhere to write.
QString screenshot(const QString& name)
{
    const QString folder = mivo::test::PageHarness::screenshotFolder();
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

// Returns the SHA-256 of the file's bytes, or an empty array when the file cannot be opened. A
// comparison before and after a command therefore catches any change to the lesson file, down to
// the byte.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

// The input box and its definition window over AVA (house, it's, horse), the
// default drill lesson (cat) and, where a test wants it, a stand-in `pravo`
// that records its working folder and arguments in pravo-args.txt. The
// drill switches go through the real mivh.
class DrillTest : public ::testing::Test
{
protected:
    // Builds everything once for the whole suite, in dependency order: the environment before
    // anything reads folders, the dictionaries before the main store is written, the files before
    // the stores open, and the stores and helper before the form that uses them.
    static void SetUpTestSuite()
    {
        fx = std::make_unique<mivo::test::FixtureBuilder>();
        // Points XDG_DATA_HOME into the fixture root, so data kept under the user data folder
        // lands in the fixture.
        qputenv("XDG_DATA_HOME", (fx->root() + u"xdg"_s).toUtf8());
        // mivh finds the program folder as the program gives it.
        qputenv("MIVO_PROGRAM_DIR", fx->programFolder().toUtf8());
        fx->writeUserFiles();
        // The three entries cover three cases: a label that maps to a part of speech, a title with
        // an apostrophe whose meaning has double quotes, and a bare HTML body with no groups.
        // Horse is the word the history test adds.
        fx->addDictionary(
            {.name = u"AVA"_s,
             .entries = {{.title = u"house"_s,
                          .body = body(u"danh từ"_s, u"ngôi nhà"_s, {u"A house."_s, u"Nhà."_s}),
                          .phonetic = u"haʊs"_s},
                         {.title = u"it's"_s,
                          .body = body(u"đại từ"_s, u"nó \"là\""_s, {u"It's me."_s, u"Tôi."_s})},
                         {.title = u"horse"_s, .body = u"<p>con ngựa</p>"_s}},
             .tables =
                 mivo::test::KodauTable | mivo::test::IdiomsTable | mivo::test::WordFamiliesTable,
             .built_in = 1,
             .ord = 1});
        fx->addDictionary({.name = u"Cá nhân"_s, .built_in = 1, .ord = 2});
        fx->writeMainStore();
        copyFolder(QStringLiteral(MIVO_THEME_DIR), fx->programFolder() + u"themes/classic"_s);
        // The lesson starts with one node, id 7, so the first word added gets MAX(id)+1 = 8 and
        // the second gets 9. Id 7 is also the node named by the edit command in the test without
        // the drill program.
        mivo::test::writeLesson(DefaultLessonFile(), {{.id = 7, .title = u"cat"_s}});
        stores = std::make_unique<Stores>();
        ASSERT_TRUE(dialogs.noticed(stores->OpenStores()).ok);
        helper =
            std::make_unique<HelperProcess>(QStringLiteral(MIVO_HELPER_PATH), fx->programFolder());
        // The form reports through dialogs, and the tests read its messages list. That list is not
        // cleared in this file, so tests compare counts or look only at the last entry.
        form = std::make_unique<TMainForm>(*stores, dialogs);
        form->setHookHelper(helper.get());
        form->show();
    }
    static void TearDownTestSuite()
    {
        // Tears down in reverse: the form goes before the helper and stores it holds, and the
        // global dictionary list is emptied before the fixture folder goes.
        form.reset();
        helper.reset();
        stores.reset();
        DictionaryList().clear();
        fx.reset();
    }

    void SetUp() override
    {
        fx->activate();
        QFile::remove(argsFile());
    }

    static QString argsFile() { return fx->programFolder() + u"pravo-args.txt"_s; }

    // What the stand-in was started with: its folder, then its arguments.
    static QStringList pravoRun()
    {
        if (!waitUntil([] { return QFileInfo::exists(argsFile()); }))
            return {};
        QFile f(argsFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        // Drops blank lines, such as the one left after a trailing newline.
        lines.removeAll(QString());
        f.close();
        // Removing the file after reading lets each later start be seen on its own. The drill test
        // reads the -h start, then the -e start of the edit link, then another -h.
        f.remove();
        return lines;
    }

    // Opens the default lesson file anew on each call, with SoundKey as its key. It returns the
    // first value of sql, with args bound to ?1, ?2 and so on.
    static QString lessonValue(const QString& sql, const QStringList& args = {})
    {
        TMivoDatabase db;
        db.setFileName(DefaultLessonFile());
        db.setKey(settings::SoundKey());
        db.Open();
        return db.QueryValue(sql, args);
    }

    static bool lookUp(const QString& text)
    {
        TfrmWordDesc* desc = form->definitionWindow();
        // The spy exists before the Return key is sent, so a page that completes at once is still
        // counted.
        QSignalSpy complete(desc, &TfrmWordDesc::documentComplete);
        form->q()->clear();
        form->q()->setFocus();
        QTest::keyClicks(form->q(), text);
        QTest::keyClick(form->q(), Qt::Key_Return);
        // True only when documentComplete fired in time and its first argument, the load result,
        // is true.
        return waitUntil([&] { return !complete.isEmpty(); }) && complete.first().first().toBool();
    }

    static QVariant pageValue(const QString& script)
    {
        return mivo::test::runScript(form->definitionWindow()->browser()->page(), script);
    }

    static QString drillButton()
    {
        // Text of the drill link: học before the word is added, sửa once it is, and đang học on a
        // later page of a word already in the lesson.
        return pageValue(u"document.querySelector('#hoc_btn a').innerText"_s).toString();
    }

    // These are static so the single fixture outlives each test; SetUpTestSuite fills them and
    // TearDownTestSuite resets them.
    static inline std::unique_ptr<mivo::test::FixtureBuilder> fx;
    static inline std::unique_ptr<Stores> stores;
    static inline mivo::test::RecordingDialogs dialogs;
    static inline std::unique_ptr<HelperProcess> helper;
    static inline std::unique_ptr<TMainForm> form;
};

// Without the drill program each drill command says where to get it and
// changes nothing.
TEST_F(DrillTest, WithoutPravoEveryDrillCommandOnlySaysWhereToGetIt)
{
    QFile::remove(PravoProgramPath());
    // Hash of the lesson before any command, compared at the end.
    const QByteArray lesson = fileHash(DefaultLessonFile());
    ASSERT_TRUE(lookUp(u"house"_s));
    EXPECT_EQ(drillButton(), u"học"_s);
    // The button is clicked as a user would click it. The other three commands go straight through
    // external.ShowURL, the edit one naming the lesson's existing node 7.
    const QString clicks[] = {
        u"document.querySelector('#hoc_btn a').click()"_s,
        u"external.ShowURL('mivo_edit_pravo|7')"_s,
        u"external.ShowURL('mivo_sync_pravo')"_s,
        u"external.ShowURL('mivo_excel')"_s,
    };
    for (const QString& click : clicks) {
        SCOPED_TRACE(click.toStdString());
        // Each command must add a message of its own, hence the count taken before it.
        const qsizetype before = dialogs.messages.size();
        // The trailing true gives the script a value to return.
        pageValue(click + u"; true"_s);
        ASSERT_TRUE(waitUntil([&] { return dialogs.messages.size() > before; }));
        EXPECT_EQ(dialogs.messages.last().kind, MessageKind::Warning);
        EXPECT_TRUE(dialogs.messages.last().text.startsWith(
            u"Máy bạn chưa có Pravo!\n\rVui lòng truy cập: "_s))
            << dialogs.messages.last().text.toStdString();
    }
    // No command wrote to the lesson, created the drill settings file or started anything, and the
    // button still offers to add.
    EXPECT_EQ(fileHash(DefaultLessonFile()), lesson);
    EXPECT_FALSE(QFileInfo::exists(PravoSettingsFile()));
    EXPECT_FALSE(QFileInfo::exists(argsFile()));
    EXPECT_EQ(drillButton(), u"học"_s);
}

// The drill button adds the word (drilled at once through mivh -h), turns
// into the edit link, which hands the word's id to the drill program (mivh
// -e); the next page of the word says it is being drilled, and a second add
// finds it there.
TEST_F(DrillTest, TheDrillButtonAddsTheWordAndBecomesAnEditLink)
{
    mivo::test::writeStandInPravo(fx->programFolder());
    // The expected folder is the canonical path, with symlinks resolved and no trailing slash,
    // unlike programFolder, which ends in one.
    const QString folder = QFileInfo(fx->programFolder()).canonicalFilePath();
    const struct
    {
        QString word;
        QString pos;
        QString meaning;
        QString example;
    } cases[] = {
        {u"house"_s, u"n."_s, u"ngôi nhà"_s, u"A house. Nhà."_s},
        {u"it's"_s, QString(), u"nó \"là\""_s, u"It's me. Tôi."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        ASSERT_TRUE(lookUp(c.word));
        ASSERT_EQ(drillButton(), u"học"_s);
        // The id the add should give is the current maximum plus one: 8 for house and 9 for it's.
        const qint64 expectedId = lessonValue(u"SELECT MAX(id) FROM nodes"_s).toLongLong() + 1;
        pageValue(u"document.querySelector('#hoc_btn a').click(); true"_s);
        EXPECT_TRUE(waitUntil([&] { return drillButton() == u"sửa"_s; }));
        const QString id = lessonValue(u"SELECT id FROM nodes WHERE title = ?1"_s, {c.word});
        EXPECT_EQ(id, QString::number(expectedId));
        // The columns are joined with |; for it's, the empty pos gives "|nó "là"|It's me. Tôi.".
        EXPECT_EQ(lessonValue(u"SELECT pos || '|' || meaning || '|' || example FROM nodes "
                              u"WHERE id = ?1"_s,
                              {id}),
                  c.pos + u'|' + c.meaning + u'|' + c.example);
        EXPECT_TRUE(form->statusBadge()->text().startsWith(u"Đã thêm từ vào Pravo: "_s + c.word +
                                                           u" - Mivo sẽ gọi Pravo"_s))
            << form->statusBadge()->text().toStdString();
        // TotalWords tracks the row count: 2 after house (cat and house) and 3 after it's.
        EXPECT_EQ(ReadPravoSetting(u"TotalWords"_s, QString()),
                  lessonValue(u"SELECT COUNT(*) FROM nodes"_s));
        // The add starts the drill program with -h, run from the program folder.
        EXPECT_EQ(pravoRun(), (QStringList{folder, u"-h"_s}));

        EXPECT_EQ(pageValue(u"document.querySelector('#hoc_btn a').title"_s).toString(),
                  u"Sửa thông tin của từ trong Pravo"_s);
        // After the add, the page's theAction holds the edit command with the new id, and the
        // second click sends it.
        EXPECT_EQ(pageValue(u"theAction"_s).toString(), u"mivo_edit_pravo|"_s + id);
        pageValue(u"document.querySelector('#hoc_btn a').click(); true"_s);
        EXPECT_EQ(pravoRun(), (QStringList{folder, u"-e"_s}));
        // The edit click writes the word's id to MivoNID and starts the program with -e.
        EXPECT_EQ(ReadPravoSetting(u"MivoNID"_s, QString()), id);
        EXPECT_TRUE(form->definitionWindow()->grab().save(screenshot(u"drill-edit-link.png"_s)));

        // A fresh page of the same word marks it as already in the lesson.
        ASSERT_TRUE(lookUp(c.word));
        EXPECT_EQ(drillButton(), u"đang học"_s);
        const QString rows = lessonValue(u"SELECT COUNT(*) FROM nodes"_s);
        pageValue(u"document.querySelector('#hoc_btn a').click(); true"_s);
        EXPECT_TRUE(waitUntil([&] { return drillButton() == u"sửa"_s; }));
        EXPECT_TRUE(
            form->statusBadge()->text().startsWith(u"Từ này đã được đưa vào Pravo: "_s + c.word))
            << form->statusBadge()->text().toStdString();
        // A second add leaves the row count as it was and reports the word as already there, yet
        // still starts the program with -h.
        EXPECT_EQ(lessonValue(u"SELECT COUNT(*) FROM nodes"_s), rows);
        EXPECT_EQ(pravoRun(), (QStringList{folder, u"-h"_s}));
    }

    // The multi-word page marks the words being drilled.
    settings::WriteBool(settings::Key::UseGoogleTranslate, false);
    // With the UseGoogleTranslate setting off, two words separated by a comma are expected to show
    // the multi-word page.
    QSignalSpy complete(form->definitionWindow(), &TfrmWordDesc::documentComplete);
    form->q()->setText(u"house, horse"_s);
    QTest::keyClick(form->q(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !complete.isEmpty(); }));
    // Lists every a.pravo link as the id of its enclosing div plus its text. Only house is in the
    // lesson at this point (horse is not yet), so exactly one link is expected.
    EXPECT_EQ(pageValue(u"Array.from(document.querySelectorAll('a.pravo')).map(a => "
                        u"a.closest('div[id]').id + ':' + a.innerText).join(',')"_s)
                  .toString(),
              MultiWordElementId(u"house"_s) + u":đang học"_s);

    // The drill program's word list, when there is none.
    pageValue(u"external.ShowURL('mivo_excel'); true"_s);
    const QString missing = u"Không tìm thấy file "_s + fx->programFolder() + u"Pravo.xls!"_s;
    EXPECT_TRUE(waitUntil([&] { return form->statusBadge()->text() == missing; }))
        << form->statusBadge()->text().toStdString();
    // Removes the drill program so the next test starts without it.
    QFile::remove(PravoProgramPath());
}

// "Học" in the history browser sends the row's word, its note standing in
// for the meaning; a learned row has no "Học" to click.
TEST_F(DrillTest, TheHistoryBrowserSendsAWordToTheLesson)
{
    mivo::test::writeStandInPravo(fx->programFolder());
    // The lookup puts horse into the history, and its note is then set to stand in for the
    // meaning.
    ASSERT_TRUE(lookUp(u"horse"_s));
    stores->histories().QueryValue(u"UPDATE histories SET note = ?1 WHERE title = 'horse'"_s,
                                   {u"ngựa thồ"_s});
    // Opens the history browser the way its menu action does.
    auto* open = form->findChild<QAction*>(u"mnuHistory"_s);
    ASSERT_NE(open, nullptr);
    open->trigger();
    TFormHistory* history = form->historyWindow();
    ASSERT_NE(history, nullptr);
    QTableView* grid = history->grid();
    ASSERT_TRUE(waitUntil([&] { return grid->model()->rowCount() > 0; }));
    // The study column of the first row, which is expected to be horse with Học to click.
    const QModelIndex study = grid->model()->index(0, THistoryModel::ColStudy);
    ASSERT_EQ(grid->model()->index(0, THistoryModel::ColTitle).data().toString(), u"horse"_s);
    ASSERT_EQ(study.data().toString(), u"Học"_s);

    // Clicks the centre of that cell in the grid's viewport, the widget that takes the mouse
    // input.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(study).center());
    // The note ngựa thồ, not the entry's body, becomes the lesson meaning.
    EXPECT_EQ(lessonValue(u"SELECT meaning FROM nodes WHERE title = 'horse'"_s), u"ngựa thồ"_s);
    EXPECT_TRUE(form->statusBadge()->text().startsWith(u"Đã thêm từ vào Pravo: horse"_s))
        << form->statusBadge()->text().toStdString();
    // value(1) gives an empty string when no start was recorded, so a missing start fails the
    // comparison instead of indexing out of range.
    EXPECT_EQ(pravoRun().value(1), u"-h"_s);
    history->close();
    QFile::remove(PravoProgramPath());
}

} // namespace
