/*
 * Drives the history window against a history table of 50,000 generated rows. It checks that the
 * window lists all but one row, reads from the file only the rows it paints, filters by text and
 * learned state, marks words learned, saves notes, asks for lookups, keeps answering while the
 * file is locked and exports. One fixture, one set of stores, one recording dialog object and one
 * form are built in SetUpTestSuite and shared by every test. SetUp only clears the search
 * condition, so a word marked or a note changed by one test stays changed for the tests after it.
 * Expected counts come from generatedRow, the same generator that fills the table.
 */
#include "fixtureBuilder.h"
#include "pageHarness.h"
#include "recordingDialogs.h"

#include "store/catalogue.h"
#include "store/historiesDatabase.h"
#include "store/learnedWords.h"
#include "store/stores.h"
#include "ui/browse/frmHistory.h"
#include "ui/browse/historyModel.h"
#include "ui/browse/noteForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "windowTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace mivo;
using mivo::test::waitUntil;

namespace {

// The generated history: rows 1..kGenerated are "w00001"..., one in ten looked
// up in 2019, one in four learned; then a "__google__" row, an older "apple",
// "house" with a note and the newest row, "apple" again.
constexpr int kGenerated = 49996;
// The 49,996 generated rows plus the fixed "apple", "house" and "apple" give 49,999.
constexpr int kListed = kGenerated + 3; // all but "__google__"

// One history row's text columns; fillHistory inserts it and expectedCount filters it, so the
// table and the expectations are built from the same values.
struct GeneratedRow
{
    QString title;
    QString dicName;
    QString searchedOn;
    QString learned;
    QString note;
};

// Maps a 1-based id to its row: ids up to kGenerated fall to the default branch, and i -
// kGenerated picks the four fixed rows, so id kGenerated + 4 is the last "apple". For example, id
// 30 gives "w00030" in "Cá nhân" (divisible by 3), looked up in 2019 (divisible by 10) and "chưa"
// (not divisible by 4). Id 49996 gives "w49996" in AVA, 2024 and "rồi".
GeneratedRow generatedRow(int i)
{
    switch (i - kGenerated) {
    case 1:
        return {u"__google__"_s, u"AVA"_s, u"2024-01-02 08:00:00"_s, u"chưa"_s, QString()};
    case 2:
        return {u"apple"_s, u"AVA"_s, u"2024-01-02 08:00:00"_s, u"chưa"_s, QString()};
    case 3:
        return {u"house"_s, u"AVA"_s, u"2024-01-02 08:00:00"_s, u"chưa"_s, u"ghi chú cũ"_s};
    case 4:
        return {u"apple"_s, u"AVA"_s, u"2024-01-02 08:00:00"_s, u"chưa"_s, QString()};
    default:
        // The number is padded with zeros to five digits, so id 7 becomes "w00007".
        return {u"w%1"_s.arg(i, 5, 10, QChar(u'0')), i % 3 == 0 ? u"Cá nhân"_s : u"AVA"_s,
                i % 10 == 0 ? u"2019-06-15 08:00:00"_s : u"2024-01-02 08:00:00"_s,
                i % 4 == 0 ? u"rồi"_s : u"chưa"_s, QString()};
    }
}

// Rows the browser should list for a text and a learned state ("r", "c", ""),
// counted from the generator, not from SQL.
int expectedCount(const QString& text, const QString& learned)
{
    // Mirrors the browser's filter: the text is matched without case against title, dictionary and
    // note, but with case against the date, and a learned state is matched as a prefix, "r" for
    // "rồi" and "c" for "chưa". For "2019" this counts every tenth id plus titles such as "w12019"
    // that contain those digits.
    int count = 0;
    for (int i = 1; i <= kGenerated + 4; ++i) {
        const GeneratedRow r = generatedRow(i);
        // The browser is expected to leave this row out, so it is not counted either.
        if (r.title == u"__google__"_s)
            continue;
        // An empty text matches every row; with an empty learned state as well, the count is
        // kListed.
        const bool textMatches = text.isEmpty() || r.title.contains(text, Qt::CaseInsensitive) ||
                                 r.dicName.contains(text, Qt::CaseInsensitive) ||
                                 r.searchedOn.contains(text) ||
                                 r.note.contains(text, Qt::CaseInsensitive);
        if (textMatches && (learned.isEmpty() || r.learned.startsWith(learned)))
            ++count;
    }
    return count;
}

class HistoryWindowTest : public ::testing::Test
{
protected:
    // Builds the data once: two built-in dictionaries and the main store, then opens the stores,
    // fills the history and only then creates the form, so its first listing already sees all
    // rows. The form is shown, and the suite waits until its model has rows before any test runs.
    static void SetUpTestSuite()
    {
        fx = std::make_unique<mivo::test::FixtureBuilder>();
        fx->writeUserFiles();
        fx->addDictionary({.name = u"AVA"_s,
                           .entries = {{.title = u"apple"_s, .body = u"<p>quả táo</p>"_s},
                                       {.title = u"house"_s, .body = u"<p>ngôi nhà</p>"_s}},
                           .tables = mivo::test::KodauTable,
                           .built_in = 1,
                           .ord = 1});
        fx->addDictionary({.name = u"Cá nhân"_s,
                           .entries = {{.title = u"mivo"_s, .body = u"<p>từ điển</p>"_s}},
                           .built_in = 1,
                           .ord = 2});
        fx->writeMainStore();
        stores = std::make_unique<Stores>();
        ASSERT_TRUE(dialogs.noticed(stores->OpenStores()).ok);
        fillHistory();
        form = std::make_unique<TFormHistory>(*stores, dialogs);
        form->show();
        ASSERT_TRUE(waitUntil([] { return form->model()->rowCount() > 0; }));
    }
    static void TearDownTestSuite()
    {
        // The form goes first, as it was built from *stores, then the stores, then the fixture
        // whose files they opened.
        form.reset();
        stores.reset();
        DictionaryList().clear();
        fx.reset();
    }

    void SetUp() override
    {
        fx->activate();
        // An empty busy handler undoes the no-op one that the locked-file test installs. Resetting
        // the search condition drops whatever filter the previous test typed, so each test starts
        // from the full list.
        Statement::SetBusyWait({});
        form->ResetSearchCond();
    }

    // One transaction: 50,000 rows in well under a second.
    static void fillHistory()
    {
        // Inserts through one prepared statement, rebinding it and resetting it after each step so
        // it can run again. Ids are bound explicitly, so row i has id i and the newest row has the
        // largest id.
        THistoriesDatabase& h = stores->histories();
        h.Exec(u"BEGIN"_s);
        Statement st = h.Prepare(u"INSERT INTO histories (id, title, dic_name, searched_on, "
                                 u"result, learned, note, user) VALUES (?, ?, ?, ?, 'có', ?, ?, "
                                 u"'tester')"_s);
        for (int i = 1; i <= kGenerated + 4; ++i) {
            const GeneratedRow r = generatedRow(i);
            st.bindInt64(1, i)
                .bindText(2, r.title)
                .bindText(3, r.dicName)
                .bindText(4, r.searchedOn)
                .bindText(5, r.learned)
                .bindText(6, r.note);
            st.step();
            st.reset();
        }
        // The prepared statement is released before COMMIT ends the transaction.
        st = Statement();
        h.Exec(u"COMMIT"_s);
    }

    static QTableView* grid() { return form->grid(); }
    static THistoryModel* model() { return form->model(); }

    // Paints the window now; the rows the grid covers.
    static int paintGrid()
    {
        // grab() paints the window at once, and the paint makes the grid ask the model for its
        // visible rows. rowAt gives -1 below the last row, so when the list ends inside the
        // viewport the model's last row stands in. Rows 0 to 24 on screen give 25.
        form->grab();
        const int first = grid()->rowAt(0);
        int last = grid()->rowAt(grid()->viewport()->height() - 1);
        if (last < 0)
            last = model()->rowCount() - 1;
        return last - first + 1;
    }

    // Forgets every cached row so the next paint reads from the file.
    static void coldCache()
    {
        // Clearing both the cache and the counter makes fetchCount count only the rows read after
        // this call.
        model()->cache().clear();
        model()->resetFetchCount();
    }

    // Typed key by key; QTest has key codes for ASCII only, so other text is
    // inserted as an input method would.
    static void typeInto(QLineEdit* edit, const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(edit, c.toLatin1());
            else
                edit->insert(QString(c));
        }
    }

    static QString cell(int row, int column)
    {
        // Reads through the model's data() as the grid does, so it meets the same cache.
        return model()->data(model()->index(row, column), Qt::DisplayRole).toString();
    }

    static QString historyValue(const QString& sql, const QStringList& args = {})
    {
        return stores->histories().QueryValue(sql, args);
    }

    static QPoint cellCentre(int row, int column)
    {
        // visualRect is in viewport coordinates, which is why the clicks are sent to
        // grid()->viewport().
        return grid()->visualRect(model()->index(row, column)).center();
    }

    // Static members, so all tests share the fixture, the stores, the dialogs and the form.
    // dialogs gathers messages in its messages list, which the tests compare by size.
    static inline std::unique_ptr<mivo::test::FixtureBuilder> fx;
    static inline std::unique_ptr<Stores> stores;
    static inline mivo::test::RecordingDialogs dialogs;
    static inline std::unique_ptr<TFormHistory> form;
};

TEST_F(HistoryWindowTest, OpensWithEveryRowAndReadsOnlyThePaintedOnes)
{
    EXPECT_EQ(form->windowTitle(), u"Lịch sử - Từ bạn đã tra"_s);
    EXPECT_EQ(model()->rowCount(), kListed);
    const QRegularExpression status(u"^%1 từ - \\d+ ms$"_s.arg(kListed));
    EXPECT_TRUE(status.match(form->statusText()).hasMatch()) << form->statusText().toStdString();
    EXPECT_EQ(model()->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), u"Hoc"_s);
    EXPECT_EQ(grid()->columnWidth(THistoryModel::ColNote), 150);
    EXPECT_EQ(form->cmbLearned()->count(), 3);

    // From a cold cache, one screen must cost exactly one read per painted row, with between 6 and
    // 99 rows painted.
    coldCache();
    const int painted = paintGrid();
    ASSERT_GT(painted, 5);
    EXPECT_LT(painted, 100);
    EXPECT_EQ(model()->fetchCount(), painted);
    // A second paint of the same screen reads nothing.
    paintGrid();
    EXPECT_EQ(model()->fetchCount(), painted);
    EXPECT_EQ(cell(0, THistoryModel::ColTitle), u"apple"_s);
    EXPECT_EQ(cell(1, THistoryModel::ColTitle), u"house"_s);
    EXPECT_EQ(cell(2, THistoryModel::ColTitle), u"apple"_s); // "__google__" is left out
    // Rows are listed newest first, so row 0 is the last inserted id, 50,000.
    EXPECT_EQ(cell(0, THistoryModel::ColId), QString::number(kGenerated + 4));
    EXPECT_EQ(cell(3, THistoryModel::ColStudy), QString()); // w49996 is learned
    // Row 4 is w49995, which is not divisible by four, so it still shows "Học".
    EXPECT_EQ(cell(4, THistoryModel::ColStudy), u"Học"_s);
    EXPECT_EQ(model()->fetchCount(), painted);

    // The screenshot goes to the harness's folder, which is created if absent.
    const QString folder = mivo::test::PageHarness::screenshotFolder();
    QDir().mkpath(folder);
    EXPECT_TRUE(form->grab().save(folder + u"/historywindow.png"_s));
}

TEST_F(HistoryWindowTest, ScrollingToTheEndReadsOneScreenMore)
{
    // After a cold paint of the top, scrolling to the end and painting again must read only that
    // second screen. A fetchCount equal to the two screens' rows means none of the rows scrolled
    // past was read. The bottom row is id 1, "w00001".
    coldCache();
    const int first = paintGrid();
    grid()->scrollToBottom();
    const int last = paintGrid();
    EXPECT_EQ(grid()->rowAt(grid()->viewport()->height() - 1), kListed - 1);
    EXPECT_EQ(model()->fetchCount(), first + last);
    EXPECT_EQ(cell(kListed - 1, THistoryModel::ColTitle), u"w00001"_s);
    EXPECT_EQ(model()->fetchCount(), first + last);
}

TEST_F(HistoryWindowTest, FilterAndLearnedStateNarrowTheList)
{
    struct Case
    {
        QString text;
        int learnedIndex; // 0 blank, 1 "Biết rồi", 2 "Chưa biết"
        QString learned;
    };
    // The cases cover a date, each learned state, an exact word, a note, a text with a state, a
    // dictionary name with a state, a LIKE wildcard that no row contains, the hidden "__google__"
    // row and a five-digit prefix. For "w4999" with "c", w49990 to w49996 match; 49992 and 49996
    // are learned, which leaves 5.
    const Case cases[] = {
        {u"2019"_s, 0, QString()},  {QString(), 2, u"c"_s},       {QString(), 1, u"r"_s},
        {u"apple"_s, 0, QString()}, {u"ghi chú"_s, 0, QString()}, {u"w4999"_s, 2, u"c"_s},
        {u"nhân"_s, 1, u"r"_s},     {u"%"_s, 0, QString()},       {u"google"_s, 0, QString()},
        {u"w0000"_s, 0, QString()},
    };
    for (const Case& c : cases) {
        // Failures are labelled with the case's text and learned state.
        SCOPED_TRACE(QString(c.text + u" / "_s + c.learned).toStdString());
        // Each case starts from a cleared search, and the state is chosen before the text is
        // typed.
        form->ResetSearchCond();
        form->cmbLearned()->setCurrentIndex(c.learnedIndex);
        form->EditFullSearch()->setFocus();
        typeInto(form->EditFullSearch(), c.text);
        const int expected = expectedCount(c.text, c.learned);
        EXPECT_EQ(model()->rowCount(), expected);
        // Without text the status shows only the count; with text it adds the quoted text, escaped
        // so that "%" and similar characters are matched literally.
        const QString pattern = c.text.isEmpty()
                                    ? u"^%1 từ - \\d+ ms$"_s.arg(expected)
                                    : u"^%1 từ \\(có chứa \"%2\"\\) - \\d+ ms$"_s.arg(expected).arg(
                                          QRegularExpression::escape(c.text));
        EXPECT_TRUE(QRegularExpression(pattern).match(form->statusText()).hasMatch())
            << form->statusText().toStdString();
        // With a state filter, each of the first five rows (or fewer) must show a learned value
        // that starts with the state's letter.
        for (int row = 0; !c.learned.isEmpty() && row < std::min(expected, 5); ++row) {
            const QString learnedCell = cell(row, THistoryModel::ColLearned);
            EXPECT_TRUE(learnedCell.startsWith(c.learned)) << learnedCell.toStdString();
        }
    }
}

TEST_F(HistoryWindowTest, PressOnBietMarksTheWordLearnedEverywhere)
{
    // Clicking the learned cell of row 0, the newest "apple", must mark both "apple" rows in the
    // history file and mark the word learned in the nodes store for AVA. It must also emit
    // learnedChanged once and refresh row 2 on screen.
    QSignalSpy learned(form.get(), &TFormHistory::learnedChanged);
    paintGrid();
    ASSERT_EQ(cell(0, THistoryModel::ColTitle), u"apple"_s);
    ASSERT_EQ(cell(0, THistoryModel::ColLearned), u"chưa"_s);
    ASSERT_EQ(cell(2, THistoryModel::ColLearned), u"chưa"_s);

    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                      cellCentre(0, THistoryModel::ColLearned));

    // The count is two because the click marks every row with that title, not only the clicked
    // one.
    EXPECT_EQ(historyValue(u"SELECT COUNT(*) FROM histories WHERE title = 'apple' AND "
                           u"learned = 'rồi'"_s),
              u"2"_s);
    EXPECT_TRUE(IsLearned(stores->nodes(), u"apple"_s, u"AVA"_s));
    EXPECT_EQ(learned.count(), 1);
    EXPECT_EQ(cell(0, THistoryModel::ColLearned), u"rồi"_s);
    EXPECT_EQ(cell(2, THistoryModel::ColLearned), u"rồi"_s);
    // A learned word shows nothing in the study column.
    EXPECT_EQ(cell(0, THistoryModel::ColStudy), QString());
    // house, the row between, is untouched.
    EXPECT_EQ(cell(1, THistoryModel::ColLearned), u"chưa"_s);
    EXPECT_EQ(historyValue(u"SELECT learned FROM histories WHERE title = 'house'"_s), u"chưa"_s);
}

TEST_F(HistoryWindowTest, NoteEditorSavesTheTrimmedNote)
{
    // Clicking the note cell of "house" must open the note editor, titled with the word and filled
    // with its old note. The text is then cleared and retyped, and what is saved is trimmed: "ghi
    // chú mới  " becomes "ghi chú mới".
    paintGrid();
    ASSERT_EQ(cell(1, THistoryModel::ColTitle), u"house"_s);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                      cellCentre(1, THistoryModel::ColNote));
    TNoteForm* editor = form->noteEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), u"Ghi chú - house"_s);
    EXPECT_EQ(editor->mmNote()->toPlainText(), u"ghi chú cũ"_s);
    EXPECT_TRUE(editor->btnSave()->isEnabled());

    // A blank memo cannot be saved: a note is never emptied here.
    editor->mmNote()->clear();
    EXPECT_FALSE(editor->btnSave()->isEnabled());
    // Two spaces alone still leave save disabled, so blankness is judged after trimming.
    QTest::keyClicks(editor->mmNote(), u"  "_s);
    EXPECT_FALSE(editor->btnSave()->isEnabled());
    editor->mmNote()->insertPlainText(u"ghi chú mới  "_s);
    EXPECT_TRUE(editor->btnSave()->isEnabled());
    QTest::mouseClick(editor->btnSave(), Qt::LeftButton);

    // The QPointer turns null if the editor deletes itself on closing, so the wait accepts either
    // a hidden or a destroyed editor without touching a dangling pointer.
    const QPointer<TNoteForm> closing(editor);
    EXPECT_TRUE(waitUntil([&] { return closing.isNull() || !closing->isVisible(); }));
    EXPECT_EQ(historyValue(u"SELECT note FROM histories WHERE title = 'house'"_s),
              u"ghi chú mới"_s);
    EXPECT_EQ(cell(1, THistoryModel::ColNote), u"ghi chú mới"_s);
    // Read afresh from the file, too.
    coldCache();
    EXPECT_EQ(cell(1, THistoryModel::ColNote), u"ghi chú mới"_s);
}

TEST_F(HistoryWindowTest, DoubleClickAsksForTheWordInItsDictionary)
{
    // A click then a double click on "house" must emit lookupRequested exactly once, with the
    // title and the dictionary name as its two arguments.
    QSignalSpy lookup(form.get(), &TFormHistory::lookupRequested);
    paintGrid();
    // What a double click delivers: a click, then the double click.
    const QPoint at = cellCentre(1, THistoryModel::ColTitle);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(lookup.count(), 1);
    EXPECT_EQ(lookup.first().at(0).toString(), u"house"_s);
    EXPECT_EQ(lookup.first().at(1).toString(), u"AVA"_s);
}

TEST_F(HistoryWindowTest, AFileLockedByAnotherProgramLeavesTheWindowAnswering)
{
    // A busy handler that does nothing is installed before the lock is taken; SetUp restores the
    // default for the tests that follow.
    Statement::SetBusyWait([](int) {});
    const int before = model()->rowCount();
    const qsizetype messages = dialogs.messages.size();
    // A second connection to the same file, given the store's key, takes an exclusive lock while
    // the window keeps its own connection.
    TMivoDatabase other;
    other.setFileName(stores->histories().fileName());
    other.setKey(stores->histories().key());
    other.Exec(u"BEGIN EXCLUSIVE"_s);

    // Typing must report the lock in the status, keep the old row count and add no dialog message.
    QTest::keyClicks(form->EditFullSearch(), u"w"_s);
    EXPECT_TRUE(form->statusText().contains(u"đang bị một chương trình khác giữ"_s))
        << form->statusText().toStdString();
    EXPECT_EQ(model()->rowCount(), before);

    // Painting with nothing cached reads one row, fails, and stops reading.
    coldCache();
    paintGrid();
    EXPECT_EQ(model()->fetchCount(), 0);
    EXPECT_EQ(cell(0, THistoryModel::ColTitle), QString());
    // The failed read is reported without a dialog.
    EXPECT_EQ(dialogs.messages.size(), messages);

    other.Exec(u"COMMIT"_s);
    other.Close();
    // Once the lock is released, FilterResult runs the "w" query again, and both the list and the
    // reads come back.
    form->FilterResult();
    EXPECT_EQ(model()->rowCount(), expectedCount(u"w"_s, QString()));
    paintGrid();
    EXPECT_GT(model()->fetchCount(), 0);
    EXPECT_FALSE(cell(0, THistoryModel::ColTitle).isEmpty());
}

TEST_F(HistoryWindowTest, ExportWritesTheListOrTheLearnedWords)
{
    QTemporaryDir dir;
    // "house" is marked known directly, and FilterResult reloads the list so the window sees it.
    // Filtering on "apple" leaves its two rows, and ExportList returns 1 because the file gets one
    // line for the word.
    ASSERT_TRUE(MarkKnown(stores->nodes(), stores->histories(), {.title = u"house"_s}));
    form->FilterResult();
    QTest::keyClicks(form->EditFullSearch(), u"apple"_s);
    ASSERT_EQ(model()->rowCount(), 2);
    const QString listPath = dir.filePath(u"list.txt"_s);
    EXPECT_EQ(form->ExportList(listPath), 1);

    // Through the button's menu, with the file chooser answered.
    QStringList captions;
    // The injected chooser records its caption and returns a path in the temporary folder, so no
    // file dialog opens. The menu's second action must ask once and report "Đã xuất".
    form->setSaveFileChooser([&](const QString& caption) {
        captions.append(caption);
        return dir.filePath(u"learned.csv"_s);
    });
    const QList<QAction*> actions = form->exportMenu()->actions();
    ASSERT_EQ(actions.size(), 2);
    actions[1]->trigger();
    EXPECT_EQ(captions.size(), 1);
    EXPECT_TRUE(form->statusText().startsWith(u"Đã xuất"_s)) << form->statusText().toStdString();

    QFile list(listPath);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The tab-separated list starts with three header lines, followed by the word, its meaning
    // with the HTML tags removed, the dictionary and an empty note.
    EXPECT_EQ(QString::fromUtf8(list.readAll()),
              u"#separator:Tab\n#html:false\n#columns:Từ\tNghĩa\tTừ điển\tGhi chú\n"
              u"apple\tquả táo\tAVA\t\n"_s);
    // Every learned word: house, and whatever the other tests marked.
    QFile learnedFile(dir.filePath(u"learned.csv"_s));
    ASSERT_TRUE(learnedFile.open(QIODevice::ReadOnly));
    const QString learnedText = QString::fromUtf8(learnedFile.readAll());
    EXPECT_TRUE(learnedText.startsWith(u"Từ,Nghĩa,Từ điển,Ghi chú\nhouse,ngôi nhà,AVA,\n"_s))
        << learnedText.toStdString();
}

} // namespace
