/*
 * Drives the dictionary management window through real mouse clicks, synthetic drag-and-drop
 * events and injected file, name and registration prompts, then checks the list rows, the stores
 * behind them and the dictionariesChanged signal. Each test starts from a fresh fixture folder
 * built in SetUp; openWindow opens the stores, builds the form on them and starts a QSignalSpy
 * that counts catalogue changes. Confirmations come from RecordingDialogs, whose yesAnswer decides
 * every question and whose messages list records what the user was shown. Imports run
 * asynchronously, so tests wait for importFinished with waitUntil before reading results.
 */
#include "fixtureBuilder.h"
#include "recordingDialogs.h"
#include "storeTestHelpers.h"
#include "workbookWriter.h"

#include "import/sheetImport.h"
#include "net/vendorService.h"
#include "store/catalogue.h"
#include "store/dictPaths.h"
#include "store/lookup.h"
#include "store/maintenance.h"
#include "store/stores.h"
#include "ui/manage/dictionaryListView.h"
#include "ui/manage/frmDictMgmt.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "pageHarness.h"
#include "windowTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace mivo;

using mivo::test::waitUntil;

namespace {

// Stands in for the desktop's browser.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Every URL handed to open, in call order; the test compares the whole list, so the order of
    // the link clicks matters.
    QList<QUrl> opened;

public slots:
    // Reached by QDesktopServices through the slot name "open" given to setUrlHandler, so renaming
    // it breaks the routing.
    void open(const QUrl& url) { opened.append(url); }
};

// A fresh program folder per test:
//   AVA      built in, visible, 2 entries
//   Anh Anh  removable, visible, 1 entry
//   Cá nhân  the personal dictionary (built_in 0: protected by its name)
//   Cũ       removable, hidden, 1 entry
//   grammar  built in, visible
// and "Mới.dic", a dictionary file outside the dic folder.
class ManagerWindowTest : public ::testing::Test
{
protected:
    // The ord values 0 to 4 fix the row order and hence the numbers 1 to 5 shown in column 0.
    // "Mới" is built unlisted and then moved out of the dic folder, so only AddingADicFileListsIt
    // can bring it in, from outside.
    void SetUp() override
    {
        fx = std::make_unique<mivo::test::FixtureBuilder>();
        fx->writeUserFiles();
        fx->addDictionary({.name = u"AVA"_s,
                           .entries = {{.title = u"house"_s}, {.title = u"horse"_s}},
                           .built_in = 1,
                           .ord = 0});
        fx->addDictionary({.name = u"Anh Anh"_s, .entries = {{.title = u"house"_s}}, .ord = 1});
        fx->addDictionary({.name = u"Cá nhân"_s, .entries = {{.title = u"mivo"_s}}, .ord = 2});
        fx->addDictionary(
            {.name = u"Cũ"_s, .entries = {{.title = u"old"_s}}, .visible = 0, .ord = 3});
        fx->addDictionary(
            {.name = u"grammar"_s, .entries = {{.title = u"tense"_s}}, .built_in = 1, .ord = 4});
        const QString made =
            fx->addDictionary({.name = u"Mới"_s,
                               .entries = {{.title = u"a"_s}, {.title = u"b"_s}, {.title = u"c"_s}},
                               .listed = false});
        outsideDic = fx->root() + u"outside/Mới.dic"_s;
        QDir().mkpath(fx->root() + u"outside"_s);
        ASSERT_TRUE(QFile::rename(made, outsideDic));
        // The main store is written only after every dictionary file exists, then the window opens
        // on it.
        fx->writeMainStore();
        openWindow();
    }

    // The form is built on a reference to *stores, so it is destroyed first. DictionaryList() is
    // reached as a free function rather than through stores, so it is cleared explicitly before
    // the fixture folder is removed.
    void TearDown() override
    {
        form.reset();
        stores.reset();
        DictionaryList().clear();
        fx.reset();
    }

    void openWindow()
    {
        stores = std::make_unique<Stores>();
        // Opening the stores must succeed before the form can be built on them.
        ASSERT_TRUE(dialogs.noticed(stores->OpenStores()).ok);
        form = std::make_unique<TDMForm>(*stores, dialogs);
        // The spy is created after the form is constructed, so the count starts at zero;
        // DeleteAsksFirstAndRemovesFileAndRow relies on that with its check for 0.
        changed = std::make_unique<QSignalSpy>(form.get(), &TDMForm::dictionariesChanged);
        form->show();
        // Waiting for exposure lays the view out, so visualItemRect returns real positions for the
        // clicks that follow.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // A restart: every connection closed, the stores and the window made anew.
    void reopen()
    {
        // Same order as TearDown. Because the new stores read back only what was persisted,
        // anything kept only in memory is lost here.
        form.reset();
        stores.reset();
        DictionaryList().clear();
        openWindow();
    }

    DictionaryListView* list() const { return form->LVH(); }

    // EXPECT_NE records the missing row without stopping the test, and the caller then gets a null
    // point, so the click lands at the viewport's corner.
    QPoint rowCentre(const QString& name) const
    {
        QTreeWidgetItem* item = list()->itemNamed(name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item ? list()->visualItemRect(item).center() : QPoint();
    }

    void clickRow(const QString& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The point is in viewport coordinates, which is where the list receives mouse events.
        // Qt::ControlModifier adds a row to the selection instead of replacing it.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers, rowCentre(name));
    }

    // A missing row yields "<no row>" instead of a crash, so a failed comparison prints something
    // readable.
    QString cell(const QString& name, int column) const
    {
        QTreeWidgetItem* item = list()->itemNamed(name);
        return item ? item->text(column) : u"<no row>"_s;
    }

    // Drags the selected rows onto the row of target (below the last row when
    // target is empty), through the list's own drag data and drop handling.
    void dropSelectionOn(const QString& target)
    {
        // The model builds the drag data for the current selection, the same data a real drag
        // carries. The unique_ptr frees it when the helper returns.
        const std::unique_ptr<QMimeData> data(
            list()->model()->mimeData(list()->selectionModel()->selectedIndexes()));
        ASSERT_NE(data, nullptr);
        // With an empty target the point is 10 px in and 3 px above the viewport's bottom edge,
        // below the last of the five rows.
        const QPoint at =
            target.isEmpty() ? QPoint(10, list()->viewport()->height() - 3) : rowCentre(target);
        // Enter, move and drop are sent in the order a real drag produces; each must be accepted,
        // or the view ignores the later events.
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list()->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list()->viewport(), &move);
        ASSERT_TRUE(move.isAccepted());
        QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list()->viewport(), &drop);
        ASSERT_TRUE(drop.isAccepted());
    }

    // Looks only at the most recent message, so earlier ones do not make it true.
    bool lastMessageHas(const QString& text) const
    {
        return !dialogs.messages.isEmpty() && dialogs.messages.last().text.contains(text);
    }

    // The fixture owns the temporary program folder; resetting it in TearDown comes last, after
    // everything that uses its files.
    std::unique_ptr<mivo::test::FixtureBuilder> fx;
    mivo::test::RecordingDialogs dialogs;
    std::unique_ptr<Stores> stores;
    std::unique_ptr<TDMForm> form;
    std::unique_ptr<QSignalSpy> changed;
    QString outsideDic;
};

// The columns are number, name, entry count, visible ("O" or "x"), file date and the
// current-dictionary mark. The total of 6 is 2 + 1 + 1 + 1 + 1 over all five listed rows; it
// includes the hidden "Cũ" and leaves out the unlisted "Mới".
TEST_F(ManagerWindowTest, ListsTheCatalogueWithItsColumns)
{
    // Every fixture file is written in the same SetUp, so one date taken from AVA's file is
    // expected on every row.
    const QString date = QFileInfo(DictFileName(u"AVA"_s)).lastModified().toString(u"yyyy-MM-dd"_s);
    ASSERT_FALSE(date.isEmpty());
    const QList<QStringList> expected = {
        {u"1"_s, u"AVA"_s, u"2"_s, u"O"_s, date, QString()},
        {u"2"_s, u"Anh Anh"_s, u"1"_s, u"O"_s, date, QString()},
        {u"3"_s, u"Cá nhân"_s, u"1"_s, u"O"_s, date, QString()},
        {u"4"_s, u"Cũ"_s, u"1"_s, u"x"_s, date, QString()},
        {u"5"_s, u"grammar"_s, u"1"_s, u"O"_s, date, QString()},
    };
    ASSERT_EQ(list()->topLevelItemCount(), expected.size());
    for (int row = 0; row < expected.size(); ++row) {
        QStringList shown;
        for (int c = 0; c < expected[row].size(); ++c)
            shown.append(list()->topLevelItem(row)->text(c));
        EXPECT_EQ(shown, expected[row]) << "row " << row;
    }
    EXPECT_EQ(form->statusText(), u"Tổng số từ vựng: 6"_s);

    EXPECT_TRUE(form->btnImportExcel()->isEnabled());
    EXPECT_TRUE(form->btnImportExcel()->toolTip().startsWith(
        u"Bạn có thể nhập từ với số lượng lớn vào từ điển \"Cá nhân\" từ dữ liệu Excel của bạn."_s));

    // The download link opens the vendor's page in the browser, the sample
    // link the sample workbook of the program folder.
    ASSERT_EQ(mivo::test::WriteWorkbook(u"xls"_s, TDMForm::SampleWorkbookPath(),
                                        {{u"Động vật"_s, {{u"word"_s}}}}),
              QString());
    // Registering handlers for http, https and file sends QDesktopServices::openUrl to the
    // recorder instead of a browser. They are unset straight after the clicks so no later code is
    // redirected. The sample workbook is written first so the sample link has a file to point to.
    UrlRecorder browser;
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "open");
    for (QLabel* link : {form->LabelDownload(), form->LabelViewSample()}) {
        // The click goes to the middle of the text's size hint, not of the label, because only the
        // text carries the link.
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier,
                          QPoint(link->sizeHint().width() / 2, link->height() / 2));
    }
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    // The download link was clicked first, so its URL comes first. The sample is expected as
    // sample.xls in the program folder.
    EXPECT_EQ(browser.opened,
              (QList<QUrl>{QUrl(VendorService::FromSettings().downloadDictionariesUrl()),
                           QUrl::fromLocalFile(fx->programFolder() + u"sample.xls"_s)}));
    // Neither link opens the import panel.
    EXPECT_FALSE(form->PanelImport()->isVisible());
}

// The rows start as AVA, Anh Anh, Cá nhân, Cũ, grammar.
TEST_F(ManagerWindowTest, DroppedRowsMoveAndTheOrderSurvivesARestart)
{
    struct Case
    {
        QStringList selected;
        QString target; // empty: below the last row
        QStringList order;
    };
    // Case 1: "Cũ" is clicked, then "Cá nhân" is added with Control, and both are dropped on AVA.
    // They land above AVA in list order, not click order, giving Cá nhân, Cũ, AVA, Anh Anh,
    // grammar. Case 2 moves AVA below the last row. Case 3 drops grammar on itself and changes
    // nothing.
    const QList<Case> cases = {
        {{u"Cũ"_s, u"Cá nhân"_s},
         u"AVA"_s,
         {u"Cá nhân"_s, u"Cũ"_s, u"AVA"_s, u"Anh Anh"_s, u"grammar"_s}},
        {{u"AVA"_s}, QString(), {u"Cá nhân"_s, u"Cũ"_s, u"Anh Anh"_s, u"grammar"_s, u"AVA"_s}},
        {{u"grammar"_s},
         u"grammar"_s,
         {u"Cá nhân"_s, u"Cũ"_s, u"Anh Anh"_s, u"grammar"_s, u"AVA"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.join(u", "_s).toStdString());
        clickRow(c.selected.first());
        for (qsizetype i = 1; i < c.selected.size(); ++i)
            clickRow(c.selected.at(i), Qt::ControlModifier);
        const qsizetype before = changed->count();
        dropSelectionOn(c.target);
        EXPECT_EQ(list()->names(), c.order);
        // A drop on the first selected row is not a move. In case 3 that means no
        // dictionariesChanged signal; case 2 has an empty target and so counts as a move.
        const bool moved = c.target != c.selected.first();
        EXPECT_EQ(changed->count(), before + (moved ? 1 : 0));
        // After every drop, column 0 is renumbered 1 to n in the new order.
        for (int row = 0; row < list()->topLevelItemCount(); ++row)
            EXPECT_EQ(list()->topLevelItem(row)->text(0), QString::number(row + 1));
    }

    // After the restart the final order is read back from storage.
    reopen();
    EXPECT_EQ(list()->names(), cases.last().order);
    // The lookups walk the visible ones in the new order.
    EXPECT_EQ(mivo::test::namesOf(DictionaryList()),
              (QStringList{u"Cá nhân"_s, u"Anh Anh"_s, u"grammar"_s, u"AVA"_s}));
}

TEST_F(ManagerWindowTest, HidingAndShowingFollowTheRules)
{
    // The store behind the form, checked directly alongside the visible cells.
    TNodesDatabase& db = stores->nodes();
    // Protected names refuse with a message and change nothing.
    for (const QString& name : {u"AVA"_s, u"Cá nhân"_s, u"grammar"_s}) {
        SCOPED_TRACE(name.toStdString());
        clickRow(name);
        ASSERT_TRUE(form->btnShowHide()->isEnabled());
        EXPECT_EQ(form->btnShowHide()->text(), u"Ẩn"_s);
        const qsizetype before = changed->count();
        dialogs.messages.clear();
        QTest::mouseClick(form->btnShowHide(), Qt::LeftButton);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().kind, MessageKind::Information);
        EXPECT_TRUE(lastMessageHas(u"Bạn không thể ẩn từ điển"_s));
        EXPECT_EQ(cell(name, 3), u"O"_s);
        EXPECT_FALSE(IsHidden(db, name));
        EXPECT_EQ(changed->count(), before);
    }

    struct Step
    {
        QString name;
        QString shown; // the "Hiển thị" cell afterwards
        QString button;
    };
    // Traced from the fixture: "Anh Anh" starts visible, so the first click hides it ("x", the
    // button offers "Hiện") and the second shows it again. "Cũ" starts hidden, so one click shows
    // it.
    const QList<Step> steps = {
        {u"Anh Anh"_s, u"x"_s, u"Hiện"_s},
        {u"Anh Anh"_s, u"O"_s, u"Ẩn"_s},
        {u"Cũ"_s, u"O"_s, u"Ẩn"_s},
    };
    dialogs.messages.clear();
    for (const Step& s : steps) {
        SCOPED_TRACE(QString(s.name + u" → "_s + s.shown).toStdString());
        clickRow(s.name);
        const qsizetype before = changed->count();
        QTest::mouseClick(form->btnShowHide(), Qt::LeftButton);
        const bool visible = s.shown == u"O"_s;
        EXPECT_EQ(cell(s.name, 3), s.shown);
        EXPECT_EQ(IsHidden(db, s.name), !visible);
        // Hiding also detaches the dictionary from the node database, and showing attaches it, in
        // step with DictionaryList.
        EXPECT_EQ(db.IsAttached(s.name), visible);
        EXPECT_EQ(mivo::test::namesOf(DictionaryList()).contains(s.name), visible);
        // The entry count stays 1 whether the dictionary is attached or not.
        EXPECT_EQ(cell(s.name, 2), u"1"_s);
        EXPECT_EQ(form->btnShowHide()->text(), s.button);
        EXPECT_EQ(changed->count(), before + 1);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // The dictionary chosen in the main window is marked and stays as it is.
    db.SetCurrentDictionary(u"Anh Anh"_s);
    form->DisplayList();
    EXPECT_EQ(cell(u"Anh Anh"_s, 5), u"O"_s);
    EXPECT_EQ(cell(u"AVA"_s, 5), QString());
    clickRow(u"Anh Anh"_s);
    EXPECT_FALSE(form->btnShowHide()->isEnabled());
    clickRow(u"AVA"_s);
    EXPECT_TRUE(form->btnShowHide()->isEnabled());
}

TEST_F(ManagerWindowTest, DeleteAsksFirstAndRemovesFileAndRow)
{
    // Delete is offered only for removable dictionaries. "Cũ" is removable and hidden, so it is
    // the one that can actually go.
    TNodesDatabase& db = stores->nodes();
    // Built-in and personal dictionaries offer no delete.
    for (const QString& name : {u"AVA"_s, u"Cá nhân"_s, u"grammar"_s}) {
        clickRow(name);
        EXPECT_FALSE(form->btnDel()->isEnabled()) << name.toStdString();
    }

    const QString file = DictFileName(u"Cũ"_s);
    clickRow(u"Cũ"_s);
    ASSERT_TRUE(form->btnDel()->isEnabled());
    // With "No" the question is still recorded, but the file, the row and the signal count are
    // untouched.
    dialogs.yesAnswer = false;
    QTest::mouseClick(form->btnDel(), Qt::LeftButton);
    EXPECT_TRUE(lastMessageHas(u"Bạn có chắc chắn muốn xóa từ điển \"Cũ\" không?"_s));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_NE(list()->itemNamed(u"Cũ"_s), nullptr);
    EXPECT_EQ(changed->count(), 0);

    // With "Yes" the file, the row and the catalogue entry all go, and one change is signalled.
    dialogs.yesAnswer = true;
    QTest::mouseClick(form->btnDel(), Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(list()->itemNamed(u"Cũ"_s), nullptr);
    EXPECT_FALSE(CatalogueHas(db, u"Cũ"_s));
    EXPECT_EQ(changed->count(), 1);

    // A visible dictionary is refused by the store and stays.
    clickRow(u"Anh Anh"_s);
    QTest::mouseClick(form->btnDel(), Qt::LeftButton);
    EXPECT_TRUE(lastMessageHas(u"Bạn không thể xóa từ điển đang sử dụng"_s));
    EXPECT_TRUE(QFileInfo::exists(DictFileName(u"Anh Anh"_s)));
    EXPECT_NE(list()->itemNamed(u"Anh Anh"_s), nullptr);
    EXPECT_EQ(changed->count(), 1);
}

TEST_F(ManagerWindowTest, AddingADicFileListsIt)
{
    QStringList filters;
    // The chooser records each filter it is offered and always answers with the dictionary outside
    // the dic folder.
    form->setFileChooser([&](const QString& filter) {
        filters.append(filter);
        return outsideDic;
    });
    QTest::mouseClick(form->BtnAddNewDic(), Qt::LeftButton);
    ASSERT_EQ(filters, QStringList{u"MIVOdic (*.dic)"_s});
    // The new row shows the file's 3 entries and is visible. The file is copied into the dic
    // folder under its name and attached, with one change and no message.
    EXPECT_EQ(cell(u"Mới"_s, 1), u"Mới"_s);
    EXPECT_EQ(cell(u"Mới"_s, 2), u"3"_s);
    EXPECT_EQ(cell(u"Mới"_s, 3), u"O"_s);
    EXPECT_TRUE(QFileInfo::exists(DictFileName(u"Mới"_s)));
    EXPECT_TRUE(stores->nodes().IsAttached(u"Mới"_s));
    EXPECT_EQ(changed->count(), 1);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // The same file again: the copy in dic/ is only replaced after asking.
    dialogs.yesAnswer = false;
    EXPECT_FALSE(form->AddDic(outsideDic));
    EXPECT_TRUE(lastMessageHas(u"đã tồn tại"_s));
    EXPECT_EQ(changed->count(), 1);
    EXPECT_EQ(list()->topLevelItemCount(), 6);
    // Yes: replaced, still one row, and the user hears it is in the list.
    dialogs.yesAnswer = true;
    // With "Yes" the copy is replaced but not listed twice; the count of 6 rows shows no duplicate
    // row.
    EXPECT_TRUE(form->AddDic(outsideDic));
    EXPECT_TRUE(lastMessageHas(u"đã được thêm vào hệ thống"_s));
    EXPECT_EQ(list()->topLevelItemCount(), 6);
    EXPECT_TRUE(stores->nodes().IsAttached(u"Mới"_s));
}

// Imports through the button: the chooser gives source, the name prompt
// answers name (empty: the proposed name). Returns the proposed name.
QString importThroughButton(TDMForm& form, const QString& source, const QString& name)
{
    // The name asker stores the name the form offers in proposed, which becomes the return value.
    QString proposed;
    form.setFileChooser([&](const QString&) { return source; });
    form.setNameAsker([&](const QString& offered) {
        proposed = offered;
        return name.isEmpty() ? offered : name;
    });
    // The click only starts the import; results arrive later through importFinished.
    QTest::mouseClick(form.btnImportOther(), Qt::LeftButton);
    return proposed;
}

QStringList temporaryFiles(const QString& folder)
{
    // Partial output files match "*.part-*"; an empty list shows that none was left behind.
    return QDir(folder).entryList({u"*.part-*"_s}, QDir::Files);
}

TEST_F(ManagerWindowTest, ImportingATabFileAddsTheDictionary)
{
    // The second line holds a literal backslash followed by n, which the import must turn into a
    // line break inside the body.
    const QString source =
        fx->writeRawFile(u"sources/Trái cây.tab"_s,
                         "apple\tquả táo\nbanana\tquả chuối\\nmàu vàng\ncherry\tquả anh đào\n");
    QSignalSpy progressed(form.get(), &TDMForm::importProgressed);
    QSignalSpy finished(form.get(), &TDMForm::importFinished);
    // The proposed name is the source file's base name without ".tab".
    EXPECT_EQ(importThroughButton(*form, source, QString()), u"Trái cây"_s);

    // While it runs the catalogue is left to the import.
    EXPECT_TRUE(form->importRunning());
    EXPECT_TRUE(form->PanelImport()->isVisible());
    EXPECT_FALSE(form->BtnAddNewDic()->isEnabled());
    EXPECT_FALSE(form->btnImportOther()->isEnabled());

    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
    EXPECT_TRUE(finished.first().first().toBool());
    ASSERT_FALSE(progressed.isEmpty());
    // The last report has its first two values equal, that is, the progress is complete, and its
    // third value equals the three source lines. The progress bar ends at its maximum.
    EXPECT_EQ(progressed.last().at(0).toLongLong(), progressed.last().at(1).toLongLong());
    EXPECT_EQ(progressed.last().at(2).toLongLong(), 3);
    EXPECT_EQ(form->importProgress()->value(), form->importProgress()->maximum());
    EXPECT_TRUE(form->BtnAddNewDic()->isEnabled());

    EXPECT_EQ(cell(u"Trái cây"_s, 2), u"3"_s);
    EXPECT_EQ(cell(u"Trái cây"_s, 3), u"O"_s);
    EXPECT_TRUE(stores->nodes().IsAttached(u"Trái cây"_s));
    // The escaped line break of the source is a line of the body.
    const QString body =
        stores->nodes().QueryValue(u"SELECT body FROM \"Trái cây\".nodes WHERE title = 'banana'"_s);
    EXPECT_TRUE(body.contains(u"<p>quả chuối</p>"_s) && body.contains(u"<p>màu vàng</p>"_s))
        << body.toStdString();
    EXPECT_EQ(changed->count(), 1);
    EXPECT_TRUE(form->statusText().contains(u"Đã nhập 3 mục"_s));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // "OK" closes the panel.
    QTest::mouseClick(form->btnCancelImport(), Qt::LeftButton);
    EXPECT_FALSE(form->PanelImport()->isVisible());
}

TEST_F(ManagerWindowTest, CancellingAnImportLeavesNothingBehind)
{
    // 5000 lines make sure the import is still running when the first progress report arrives.
    QByteArray lines;
    for (int i = 0; i < 5000; ++i)
        lines += "word" + QByteArray::number(i) + "\tnghĩa số " + QByteArray::number(i) + "\n";
    const QString source = fx->writeRawFile(u"sources/big.txt"_s, lines);
    QSignalSpy finished(form.get(), &TDMForm::importFinished);
    int reports = 0;
    // Stop at the first figure shown: the import does not run past it.
    QObject::connect(form.get(), &TDMForm::importProgressed, form.get(), [&] {
        if (++reports == 1)
            QTest::mouseClick(form->btnCancelImport(), Qt::LeftButton);
    });
    importThroughButton(*form, source, u"Lớn"_s);
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));

    // A cancelled import finishes with false and leaves the bar short of its maximum. It leaves no
    // file, no part file, no catalogue entry, no row, no message and no change signal.
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_EQ(reports, 1);
    EXPECT_LT(form->importProgress()->value(), form->importProgress()->maximum());
    EXPECT_FALSE(QFileInfo::exists(DictFileName(u"Lớn"_s)));
    EXPECT_EQ(temporaryFiles(fx->dicFolder()), QStringList());
    EXPECT_FALSE(CatalogueHas(stores->nodes(), u"Lớn"_s));
    EXPECT_EQ(list()->itemNamed(u"Lớn"_s), nullptr);
    EXPECT_TRUE(form->statusText().contains(u"Đã dừng nhập từ điển"_s));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(changed->count(), 0);
    EXPECT_TRUE(form->btnImportOther()->isEnabled());
}

TEST_F(ManagerWindowTest, AFailedImportSaysWhyAndAddsNothing)
{
    struct Case
    {
        QString file;
        QByteArray content;
        QString name;
        QString reason;
    };
    const QList<Case> cases = {
        {u"notab.tab"_s, "apple\tquả táo\nbanana quả chuối\n", u"Hỏng"_s, u"dòng 2"_s},
        {u"good.tab"_s, "apple\tquả táo\n", u"AVA"_s, u"đã có"_s},
        {u"words.csv"_s, "apple,quả táo\n", u"Bảng"_s, u"Không nhận ra định dạng"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        dialogs.messages.clear();
        const QString source = fx->writeRawFile(u"sources/"_s + c.file, c.content);
        QSignalSpy finished(form.get(), &TDMForm::importFinished);
        importThroughButton(*form, source, c.name);
        // Some failures are reported before any import starts, so the test waits only when one is
        // running.
        if (form->importRunning()) {
            ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
        }
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().kind, MessageKind::Error);
        EXPECT_TRUE(dialogs.messages.first().text.contains(c.reason))
            << dialogs.messages.first().text.toStdString();
        EXPECT_EQ(temporaryFiles(fx->dicFolder()), QStringList());
    }
    EXPECT_FALSE(QFileInfo::exists(DictFileName(u"Hỏng"_s)));
    EXPECT_FALSE(CatalogueHas(stores->nodes(), u"Hỏng"_s));
    // All three failures together leave the five fixture rows and no change signal.
    EXPECT_EQ(list()->topLevelItemCount(), 5);
    EXPECT_EQ(changed->count(), 0);
}

TEST_F(ManagerWindowTest, AnEncryptedMdictAsksForItsRegistration)
{
    QFile sample(QStringLiteral(MIVO_MDICT_DATA) + u"/gen-v2-zlib-utf8-regcode-email.mdx"_s);
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QString source = fx->writeRawFile(u"sources/EJ Z.mdx"_s, sample.readAll());
    QStringList asked;
    std::optional<ImportOptions> answer;
    // The asker records each file it is asked about and returns the current answer; an empty
    // optional stands for a cancelled prompt.
    form->setRegistrationAsker([&](const QString& file) {
        asked << file;
        return answer;
    });

    // The user cancels the prompt: nothing starts.
    importThroughButton(*form, source, u"Bị hủy"_s);
    EXPECT_EQ(asked, QStringList{source});
    EXPECT_FALSE(form->importRunning());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // No code given: the import says what it needs, and adds nothing.
    answer = ImportOptions{};
    {
        QSignalSpy finished(form.get(), &TDMForm::importFinished);
        importThroughButton(*form, source, u"Thiếu mã"_s);
        ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages.first().text.contains(u"cần mã đăng ký"_s))
            << dialogs.messages.first().text.toStdString();
        EXPECT_FALSE(CatalogueHas(stores->nodes(), u"Thiếu mã"_s));
    }

    // With the code and the e-mail it imports; the name offered drops ".mdx".
    answer = ImportOptions{u"a2497f258cfcb969959d5eca281ba265"_s, u"test@example.com"_s};
    QSignalSpy finished(form.get(), &TDMForm::importFinished);
    EXPECT_EQ(importThroughButton(*form, source, QString()), u"EJ Z"_s);
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(cell(u"EJ Z"_s, 2), u"81"_s);
    EXPECT_EQ(asked.size(), 3);

    // A file that needs no registration is not asked about.
    QFile plain(QStringLiteral(MIVO_MDICT_DATA) + u"/utf8-2.0.mdx"_s);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    const QString open = fx->writeRawFile(u"sources/Mở.mdx"_s, plain.readAll());
    QSignalSpy openFinished(form.get(), &TDMForm::importFinished);
    importThroughButton(*form, open, QString());
    ASSERT_TRUE(waitUntil([&] { return !openFinished.isEmpty(); }));
    EXPECT_TRUE(openFinished.first().first().toBool());
    EXPECT_EQ(asked.size(), 3);
}

// Chooses path in the workbook file dialog and returns the filter offered.
QString importWorkbookThroughButton(TDMForm& form, const QString& path)
{
    QString filter;
    // The chooser records the filter it is offered and answers with path.
    form.setFileChooser([&](const QString& offered) {
        filter = offered;
        return path;
    });
    QTest::mouseClick(form.btnImportExcel(), Qt::LeftButton);
    return filter;
}

QStringList memoLines(const QPlainTextEdit* memo)
{
    // Splitting an empty text would give one empty line, so empty text maps to an empty list.
    return memo->toPlainText().isEmpty() ? QStringList() : memo->toPlainText().split(u'\n');
}

TEST_F(ManagerWindowTest, AWorkbookFillsThePersonalDictionaryWithLiveLists)
{
    // The cat and dog words carry the format name, so each round adds two new words, while "mivo"
    // already exists in "Cá nhân" from SetUp and is counted as a duplicate that gets updated.
    for (const QString& format : {u"xls"_s, u"xlsx"_s, u"ods"_s}) {
        SCOPED_TRACE(format.toStdString());
        dialogs.messages.clear();
        const QString cat = u"con mèo "_s + format;
        const QString dog = u"con chó "_s + format;
        const QString path = fx->root() + u"sources/words."_s + format;
        QDir().mkpath(fx->root() + u"sources"_s);
        // Sheet "Thiếu" has no meaning column and is reported with one Error, not imported. Sheet
        // "Động vật" has 3 data rows, which explains the final progress of 3 of 3.
        ASSERT_EQ(mivo::test::WriteWorkbook(
                      format, path,
                      {{u"Thiếu"_s, {{u"word"_s, u"phonetic"_s}, {u"bỏ qua"_s, u"x"_s}}},
                       {u"Động vật"_s,
                        {{u"word"_s, u"meaning"_s, u"phonetic"_s, u"pos"_s},
                         {cat, u"cat"_s, u"kæt"_s, u"n"_s},
                         {u"mivo"_s, u"từ điển"_s, u"ˈmiːvəʊ"_s},
                         {dog, u"dog"_s, u"dɒɡ"_s}}}}),
                  QString());
        QSignalSpy progressed(form.get(), &TDMForm::sheetImportProgressed);
        QSignalSpy finished(form.get(), &TDMForm::importFinished);
        const QString filter = importWorkbookThroughButton(*form, path);
        for (const char* offered : {"*.xls", "*.xlsx", "*.ods"})
            EXPECT_TRUE(filter.contains(QString::fromLatin1(offered))) << filter.toStdString();

        // While it runs the panel shows and the catalogue is left alone.
        EXPECT_TRUE(form->importRunning());
        EXPECT_TRUE(form->PanelImport()->isVisible());
        EXPECT_TRUE(form->MemoNewWords()->isVisible());
        EXPECT_FALSE(form->btnImportExcel()->isEnabled());
        EXPECT_FALSE(form->BtnAddNewDic()->isEnabled());

        ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
        ASSERT_TRUE(finished.first().first().toBool())
            << dialogs.messages.value(dialogs.messages.size() - 1).text.toStdString();
        ASSERT_FALSE(progressed.isEmpty());
        EXPECT_EQ(progressed.last().at(0).toLongLong(), 3);
        EXPECT_EQ(progressed.last().at(1).toLongLong(), 3);
        EXPECT_EQ(form->importProgress()->value(), form->importProgress()->maximum());

        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().kind, MessageKind::Error);
        EXPECT_EQ(dialogs.messages.first().text, MissingColumnMessage(u"Thiếu"_s, u"meaning"_s));
        EXPECT_EQ(memoLines(form->MemoNewWords()), (QStringList{cat, dog}));
        EXPECT_EQ(memoLines(form->MemoExistedWords()), QStringList{u"mivo"_s});
        EXPECT_EQ(form->LabelNewWords()->text(), u"Từ mới: 2"_s);
        EXPECT_EQ(form->LabelExistedWords()->text(),
                  u"Từ bị trùng (và được cập nhật dữ liệu): 1"_s);
        EXPECT_EQ(form->importLabel()->text(), u"Quá trình xử lý hoàn tất."_s);
        EXPECT_TRUE(form->btnImportExcel()->isEnabled());

        // The words are the personal dictionary's, found by the lookup.
        for (const QString& word : {cat, dog}) {
            // Imported entries belong to the personal dictionary, and their dict field holds the
            // name of the sheet they came from.
            TNodeRec entry;
            Lookup(stores->nodes(), word, u"Cá nhân"_s, entry);
            EXPECT_EQ(entry.title, word);
            EXPECT_EQ(entry.dict, u"Động vật"_s);
        }
        EXPECT_EQ(cell(u"Cá nhân"_s, 2),
                  QString::number(CountEntries(stores->nodes(), u"Cá nhân"_s)));
        // A screenshot is saved once, in the last format's round.
        if (format == u"ods"_s) {
            const QString folder = mivo::test::PageHarness::screenshotFolder();
            QDir().mkpath(folder);
            EXPECT_TRUE(form->grab().save(folder + u"/manager-workbook-import.png"_s));
        }

        // "OK" closes the panel.
        QTest::mouseClick(form->btnCancelImport(), Qt::LeftButton);
        EXPECT_FALSE(form->PanelImport()->isVisible());
    }
    // 1 original entry ("mivo", updated each round) plus 2 new words in each of 3 formats gives 7.
    EXPECT_EQ(CountEntries(stores->nodes(), u"Cá nhân"_s), 7);
}

// Two sheets of 3,000 words each: long enough to be stopped half way.
QString bigWorkbook(const QString& folder)
{
    // The header row gives the column names word, meaning and phonetic; both sheets get the same
    // 3000 rows.
    QList<QList<QJsonValue>> rows = {{u"word"_s, u"meaning"_s, u"phonetic"_s}};
    for (int i = 0; i < 3000; ++i) {
        QString word;
        // Writes i in base 26 with letters as digits, and the isEmpty test makes 0 give "a". For
        // example, 26 becomes "ba" and 27 becomes "bb". No two values of i share a word.
        for (int n = i; word.isEmpty() || n > 0; n /= 26)
            word.prepend(QChar(u'a' + n % 26));
        // The "từ " prefix is what the cleanup's LIKE 'từ %' matches.
        rows.append({QJsonValue(u"từ "_s + word), u"nghĩa"_s, u"p"_s});
    }
    const QString path = folder + u"big.xlsx"_s;
    // An existing file is reused. When writing fails, the empty return makes the caller's
    // assertion stop the test.
    if (!QFileInfo::exists(path) &&
        !mivo::test::WriteWorkbook(u"xlsx"_s, path, {{u"A"_s, rows}, {u"B"_s, rows}}).isEmpty())
        return QString();
    return path;
}

// Closing the window during an import asks first: "No" lets the import go
// on to its end, "Yes" stops it and keeps nothing.
TEST_F(ManagerWindowTest, ClosingDuringAnImportAsksFirst)
{
    const QString big = bigWorkbook(fx->root());
    ASSERT_FALSE(big.isEmpty());
    const QString count = u"SELECT count(*) FROM \"Cá nhân\".nodes"_s;
    const QString before = stores->nodes().QueryValue(count);
    form->show();
    // Round one answers "No" to the close question: the import runs on, finishes true, and the
    // window stays open. Round two answers "Yes": the import stops with false, the window closes,
    // and the row count is unchanged.
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        dialogs.messages.clear();
        dialogs.yesAnswer = stop;
        QSignalSpy finished(form.get(), &TDMForm::importFinished);
        bool asked = false;
        auto closeOnce = QObject::connect(form.get(), &TDMForm::sheetImportProgressed, form.get(),
                                          [&](qint64 row) {
                                              if (row > 0 && !asked) {
                                                  asked = true;
                                                  form->close();
                                              }
                                          });
        importWorkbookThroughButton(*form, big);
        ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
        QObject::disconnect(closeOnce);
        ASSERT_TRUE(asked);
        ASSERT_FALSE(dialogs.messages.isEmpty());
        EXPECT_TRUE(dialogs.messages.first().text.startsWith(u"Mivo đang nhập dữ liệu."_s));
        EXPECT_EQ(finished.first().first().toBool(), !stop);
        EXPECT_EQ(form->isVisible(), !stop);
        if (stop)
            EXPECT_EQ(stores->nodes().QueryValue(count), before);
        else
            EXPECT_EQ(stores->nodes().QueryValue(count).toInt(), before.toInt() + 3000);
        // The rows added in this round are removed and the window is shown again, so the next
        // round starts from the same state.
        stores->nodes().QueryValue(u"DELETE FROM \"Cá nhân\".nodes WHERE title LIKE 'từ %'"_s);
        form->show();
    }
}

TEST_F(ManagerWindowTest, AStoppedOrUnreadableWorkbookChangesNothing)
{
    // Joins every column of every personal entry, so any added, removed or altered entry changes
    // the result.
    const auto personal = [&] {
        return stores->nodes().QueryValue(
            u"SELECT group_concat(nid || title || body || ifnull(dict, '') || changed) FROM "
            u"\"Cá nhân\".nodes"_s);
    };
    const QString before = personal();
    const QString big = bigWorkbook(fx->root());
    ASSERT_FALSE(big.isEmpty());

    // Stopped while the second sheet runs: the first is rolled back too.
    QSignalSpy finished(form.get(), &TDMForm::importFinished);
    // Duplicates appear only once sheet B repeats sheet A's words, so cancel is clicked while the
    // second sheet runs. The enabled check keeps the handler from clicking again after cancel has
    // taken effect.
    QObject::connect(form.get(), &TDMForm::sheetImportProgressed, form.get(), [&](qint64 row) {
        if (row > 0 && form->MemoExistedWords()->toPlainText().size() > 0 &&
            form->btnCancelImport()->isEnabled())
            QTest::mouseClick(form->btnCancelImport(), Qt::LeftButton);
    });
    importWorkbookThroughButton(*form, big);
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
    EXPECT_FALSE(finished.first().first().toBool());
    // Stopping in the second sheet also drops the first sheet's words, and the list of new words
    // is cleared.
    EXPECT_EQ(personal(), before);
    EXPECT_TRUE(form->MemoNewWords()->toPlainText().isEmpty());
    EXPECT_TRUE(form->statusText().contains(u"không thay đổi"_s));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A file gone between the dialog and the import, and a file of another kind.
    const QString gone = fx->root() + u"gone.ods"_s;
    // The header has the right columns, but the .csv format is refused before any reading.
    const QString csv = fx->writeRawFile(u"words.csv"_s, "word,meaning,phonetic\n");
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        {gone, WorkbookOpenMessage(gone, u"Không có file này."_s)},
        {csv, u"Không nhận ra định dạng của file \""_s + csv +
                  u"\". Hãy chọn file .xls, .xlsx hoặc .ods."_s},
    };
    for (const auto& c : cases) {
        dialogs.messages.clear();
        QSignalSpy done(form.get(), &TDMForm::importFinished);
        importWorkbookThroughButton(*form, c.path);
        // Both cases may fail before an import starts, so the test waits only when one is running.
        // Each must show exactly its one message and leave the personal entries unchanged.
        if (form->importRunning()) {
            ASSERT_TRUE(waitUntil([&] { return !done.isEmpty(); }));
        }
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().text, c.message);
        EXPECT_EQ(personal(), before);
    }
}

} // namespace

#include "managerWindowUiTest.moc"
