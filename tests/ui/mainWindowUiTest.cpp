#include "fixtureBuilder.h"
#include "pageHarness.h"
#include "recordingDialogs.h"
#include "workbookWriter.h"

#include "config/settings.h"
#include "net/webHosts.h"
#include "render/resultPage.h"
#include "store/catalogue.h"
#include "store/historiesDatabase.h"
#include "store/learnedWords.h"
#include "store/lookup.h"
#include "store/stores.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/definition/widgetPlacement.h"
#include "ui/main/frmMain.h"
#include "ui/manage/frmDictMgmt.h"
#include "ui/prefs/frmStatus.h"
#include "ui/suggestionList.h"
#include "ui/widgetDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "windowTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace mivo;

using mivo::test::copyFolder;
using mivo::test::waitUntil;

namespace {

QString screenshot(const QString& name)
{
    const QString folder = mivo::test::PageHarness::screenshotFolder();
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

// AVA (house, houses' base form, horse, hotel), "Anh Anh" (house), the
// personal dictionary, and a catalogue row "Old" whose file is gone.
class MainWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fx = std::make_unique<mivo::test::FixtureBuilder>();
        fx->writeUserFiles();
        fx->addDictionary(
            {.name = u"AVA"_s,
             .entries = {{.title = u"house"_s, .body = u"<p>ngôi nhà</p>"_s, .phonetic = u"haʊs"_s},
                         {.title = u"horse"_s, .body = u"<p>con ngựa</p>"_s},
                         {.title = u"hotel"_s, .body = u"<p>khách sạn</p>"_s}},
             .tables =
                 mivo::test::KodauTable | mivo::test::IdiomsTable | mivo::test::WordFamiliesTable,
             .built_in = 1,
             .ord = 1});
        fx->addDictionary({.name = u"Anh Anh"_s,
                           .entries = {{.title = u"house"_s, .body = u"<p>a building</p>"_s}},
                           .ord = 2});
        fx->addDictionary({.name = u"Cá nhân"_s,
                           .entries = {{.title = u"mivo"_s, .body = u"<p>từ điển của tôi</p>"_s}},
                           .built_in = 1,
                           .ord = 3});
        fx->addCatalogueRow({.name = u"Old"_s, .ord = 4});
        fx->writeMainStore();
        copyFolder(QStringLiteral(MIVO_THEME_DIR), fx->programFolder() + u"themes/classic"_s);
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

    void SetUp() override
    {
        fx->activate();
        form->q()->clear();
        form->StopAutoComplete();
    }

    static qint64 historyRows()
    {
        return stores->histories().QueryValue(u"SELECT COUNT(*) FROM histories"_s).toLongLong();
    }

    // Types text into q, presses Enter and waits for the page to complete.
    static bool lookUp(const QString& text)
    {
        TfrmWordDesc* desc = form->definitionWindow();
        QSignalSpy complete(desc, &TfrmWordDesc::documentComplete);
        form->q()->setFocus();
        QTest::keyClicks(form->q(), text);
        QTest::keyClick(form->q(), Qt::Key_Return);
        return waitUntil([&] { return !complete.isEmpty(); }) && complete.first().first().toBool();
    }

    static QString pageText()
    {
        return pageValue(u"document.body ? document.body.innerText : ''"_s).toString();
    }

    // Runs script in the definition window's page and returns its value.
    static QVariant pageValue(const QString& script)
    {
        return mivo::test::runScript(form->definitionWindow()->browser()->page(), script);
    }

    static inline std::unique_ptr<mivo::test::FixtureBuilder> fx;
    static inline std::unique_ptr<Stores> stores;
    static inline mivo::test::RecordingDialogs dialogs;
    static inline std::unique_ptr<TMainForm> form;
};

// The program's questions answer in Vietnamese: "Có" / "Không", "OK" / "Hủy".
TEST(WidgetDialogsTest, QuestionsHaveVietnameseButtons)
{
    const struct
    {
        bool yesNo;
        QString clicked;
        QStringList captions;
        bool answer;
    } cases[] = {
        {true, u"Không"_s, {u"Có"_s, u"Không"_s}, false},
        {true, u"Có"_s, {u"Có"_s, u"Không"_s}, true},
        {false, u"Hủy"_s, {u"OK"_s, u"Hủy"_s}, false},
    };
    WidgetDialogs dialogs;
    for (const auto& c : cases) {
        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton* button : box->buttons())
                shown.append(button->text().remove(u'&'));
            for (QAbstractButton* button : box->buttons())
                if (button->text().remove(u'&') == c.clicked)
                    button->click();
        });
        const bool answer = c.yesNo ? dialogs.askYesNo(MessageKind::Warning, u"Hỏi"_s)
                                    : dialogs.askOkCancel(MessageKind::Warning, u"Hỏi"_s);
        shown.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(shown, expected) << c.clicked.toStdString();
        EXPECT_EQ(answer, c.answer) << c.clicked.toStdString();
    }
}

TEST_F(MainWindowTest, EnterLooksTheWordUpAndRecordsIt)
{
    const qint64 before = historyRows();
    ASSERT_TRUE(lookUp(u"houses"_s));
    TfrmWordDesc* desc = form->definitionWindow();
    EXPECT_TRUE(desc->isVisible());
    EXPECT_EQ(desc->mode(), kModeEntry);
    EXPECT_EQ(desc->currentEntry().title, u"house"_s);
    EXPECT_EQ(desc->currentEntry().dic_name, u"AVA"_s);
    const QString text = pageText();
    EXPECT_TRUE(text.contains(u"ngôi nhà"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"houses"_s)); // the typed word above the base form's entry
    EXPECT_TRUE(form->q()->text().isEmpty());
    EXPECT_EQ(historyRows(), before + 1);
    EXPECT_EQ(stores->histories().LastTitle(), u"houses"_s);
    EXPECT_TRUE(desc->grab().save(screenshot(u"mainwindow-entry.png"_s)));
}

// What the user types decides the page, the dictionary that answered and
// whether the lookup is recorded.
TEST_F(MainWindowTest, TypedLookupsReachTheRightPage)
{
    struct Case
    {
        QString typed;
        QString pageHas;
        QString resultDictionary;
        bool recorded;
    };
    const Case cases[] = {
        {u"house"_s, u"ngôi nhà"_s, u"AVA"_s, true},
        {u"mivo"_s, u"từ điển của tôi"_s, u"Cá nhân"_s, true}, // third dictionary
        {u"hous"_s, u"house|AVA"_s, QString(), false},         // misspelt: did-you-mean list
        {u"house:v"_s, u"VÉT CẠN"_s, u"Auto"_s, false},
        {u"abc:x"_s, u"abc:x"_s, QString(), false}, // not a directive: looked up as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const qint64 before = historyRows();
        ASSERT_TRUE(lookUp(c.typed));
        const QString text = pageText();
        EXPECT_TRUE(text.contains(c.pageHas)) << text.toStdString();
        if (!c.resultDictionary.isEmpty()) {
            EXPECT_EQ(form->lastResult().resultDictionary, c.resultDictionary);
        }
        EXPECT_EQ(historyRows(), before + (c.recorded ? 1 : 0));
    }
}

// A tab in the page goes back through the page bridge into the lookup flow.
TEST_F(MainWindowTest, ATabClickOpensTheWordInThatDictionary)
{
    ASSERT_TRUE(lookUp(u"house"_s));
    TfrmWordDesc* desc = form->definitionWindow();
    QSignalSpy complete(desc, &TfrmWordDesc::documentComplete);
    desc->browser()->page()->runJavaScript(
        u"document.querySelector('a.dic:not(.active):not(.biet)').click()"_s);
    ASSERT_TRUE(waitUntil([&] { return !complete.isEmpty(); }));
    EXPECT_EQ(desc->currentEntry().title, u"house"_s);
    EXPECT_EQ(desc->currentEntry().dic_name, u"Anh Anh"_s);
    EXPECT_TRUE(pageText().contains(u"a building"_s));
}

TEST_F(MainWindowTest, UnknownWordShowsTheNotFoundPageWithoutHistory)
{
    // The page area only: the toolbar's blinking caret would count as a change.
    const auto pageImage = [] { return form->definitionWindow()->browser()->grab().toImage(); };
    const QImage previous = pageImage();
    const qint64 before = historyRows();
    ASSERT_TRUE(lookUp(u"qqqzzz"_s));
    EXPECT_EQ(form->definitionWindow()->currentEntry().title, kNotFoundTitle.toString());
    const QString text = pageText();
    EXPECT_TRUE(text.contains(u"Mivo không tìm thấy"_s));
    // No typed-word line between the headline and the message.
    EXPECT_FALSE(text.left(text.indexOf(u"Mivo không tìm thấy"_s)).contains(u"qqqzzz"_s))
        << text.toStdString();
    EXPECT_EQ(historyRows(), before);
    // The browser paints the new page a little after it completes.
    waitUntil([&] { return pageImage() != previous; });
    EXPECT_TRUE(form->definitionWindow()->grab().save(screenshot(u"mainwindow-notfound.png"_s)));
}

TEST_F(MainWindowTest, WordAndDictionaryTypedTogetherAppliesOnce)
{
    // Typed key by key: the box keeps every key ("A" is no dictionary), Enter
    // reads the choice.
    TfrmWordDesc* desc = form->definitionWindow();
    form->q()->setFocus();
    QTest::keyClicks(form->q(), u"house|Anh Anh"_s);
    EXPECT_EQ(form->q()->text(), u"house|Anh Anh"_s);
    EXPECT_EQ(form->lookupController().selectedDictionary(), u"Auto"_s);
    QSignalSpy typed(desc, &TfrmWordDesc::documentComplete);
    QTest::keyClick(form->q(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !typed.isEmpty(); }));
    EXPECT_EQ(desc->currentEntry().body, u"<p>a building</p>"_s);
    EXPECT_EQ(form->lookupController().selectedDictionary(), u"Auto"_s);
    EXPECT_TRUE(form->q()->text().isEmpty());

    // A name that is no dictionary: a message, and the text stays to be mended.
    const qsizetype before = dialogs.messages.size();
    QTest::keyClicks(form->q(), u"house|Anh Ang"_s);
    QTest::keyClick(form->q(), Qt::Key_Return);
    ASSERT_EQ(dialogs.messages.size(), before + 1);
    EXPECT_EQ(dialogs.messages.last().text, u"Không có từ điển \"Anh Ang\"."_s);
    EXPECT_EQ(form->q()->text(), u"house|Anh Ang"_s);
    form->q()->clear();

    // Pasted: the word stays in the box, the dictionary serves the next lookup.
    form->q()->setFocus();
    form->q()->insert(u"house|Anh Anh"_s);
    EXPECT_EQ(form->q()->text(), u"house"_s);
    EXPECT_EQ(form->lookupController().selectedDictionary(), u"Anh Anh"_s);
    QSignalSpy complete(form->definitionWindow(), &TfrmWordDesc::documentComplete);
    QTest::keyClick(form->q(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !complete.isEmpty(); }));
    EXPECT_EQ(form->definitionWindow()->currentEntry().body, u"<p>a building</p>"_s);
    EXPECT_EQ(form->lookupController().selectedDictionary(), u"Auto"_s);
}

TEST_F(MainWindowTest, SuggestionsNeedTwoCharacters)
{
    form->q()->setFocus();
    QTest::keyClicks(form->q(), u"h"_s);
    form->RunSuggestions();
    EXPECT_FALSE(form->cb()->isVisible());
    EXPECT_EQ(form->cb()->count(), 0);

    // The second character arms the timer; the list opens when it fires.
    QTest::keyClicks(form->q(), u"o"_s);
    ASSERT_TRUE(waitUntil([] { return form->cb()->isVisible(); }));
    QStringList items;
    for (int i = 0; i < form->cb()->count(); ++i)
        items << form->cb()->item(i)->text();
    EXPECT_EQ(items, (QStringList{u"horse"_s, u"hotel"_s, u"house"_s}));

    // Arrow keys walk the list and wrap; q follows.
    QTest::keyClick(form->q(), Qt::Key_Up);
    EXPECT_EQ(form->q()->text(), u"house"_s);
    QTest::keyClick(form->q(), Qt::Key_Down);
    EXPECT_EQ(form->q()->text(), u"horse"_s);

    QPixmap shot(std::max(form->width(), form->cb()->width()),
                 form->height() + form->cb()->height());
    shot.fill(Qt::white);
    {
        QPainter p(&shot);
        p.drawPixmap(0, 0, form->grab());
        p.drawPixmap(0, form->height(), form->cb()->grab());
    }
    EXPECT_TRUE(shot.save(screenshot(u"mainwindow-suggestions.png"_s)));

    QTest::keyClick(form->q(), Qt::Key_Escape);
    EXPECT_FALSE(form->cb()->isVisible());
}

TEST_F(MainWindowTest, DictionaryMenuListsTheCatalogueAfterRepair)
{
    QStringList captions;
    QString checked;
    for (QAction* a : form->dictionaryMenu()->actions()) {
        if (a->isSeparator() || !a->isCheckable())
            continue;
        captions << a->text();
        if (a->isChecked())
            checked = a->text();
    }
    EXPECT_EQ(captions, (QStringList{u"Auto"_s, u"AVA"_s, u"Anh Anh"_s, u"Cá nhân"_s}));
    EXPECT_EQ(checked, u"Auto"_s);
    EXPECT_EQ(form->dictionaryMenu()->title(), u"Từ điển (Auto)"_s);
    bool reported = false;
    for (const auto& m : dialogs.messages)
        reported = reported || m.text.contains(u"Từ điển Old không có trong thư mục"_s);
    EXPECT_TRUE(reported);
}

TEST_F(MainWindowTest, StatusBadgeShowsAndHidesItself)
{
    struct Case
    {
        std::optional<QRect> definition;
        QPoint expected;
    };
    const QSize badge(100, 30);
    const QRect area(0, 0, 1001, 801);
    const Case cases[] = {
        {QRect(200, 100, 400, 300), QPoint(200 + 400 - 100 - 10, 100 + 300 - 30 - 10)},
        {std::nullopt, QPoint((1001 - 100) / 2, (801 - 30) / 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusBadgePosition(badge, c.definition, area), c.expected);

    TFormStatus* status = form->statusBadge();
    form->ShowStatusOk(u"Đã tải xong âm thanh!"_s);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), u"Đã tải xong âm thanh!"_s);
    EXPECT_EQ(status->colour(), QColor(u"#0bb00b"_s));
    EXPECT_TRUE(status->hideTimerActive());

    // The mouse resting on it holds it; leaving starts the 5 seconds again.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(status, &enter);
    EXPECT_FALSE(status->hideTimerActive());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(status, &leave);
    EXPECT_TRUE(status->hideTimerActive());

    // A second message replaces text and colour.
    form->ShowStatusError(u"Bạn chưa biết từ nào!"_s);
    EXPECT_EQ(status->text(), u"Bạn chưa biết từ nào!"_s);
    EXPECT_EQ(status->colour(), QColor(Qt::red));

    // The timer's end fades it out and hides it.
    status->TimerHideTimer();
    EXPECT_FALSE(status->hideTimerActive());
    ASSERT_TRUE(waitUntil([&] { return !status->isVisible(); }));

    // Words in a tip are text, never markup: all eight characters take room.
    form->ShowStatusWarning(u"<b>x</b>"_s);
    QFont arial(u"Arial"_s);
    arial.setPointSize(13);
    EXPECT_GE(status->width(), QFontMetrics(arial).horizontalAdvance(u"<b>x</b>"_s));

    // A click closes it at once.
    form->ShowStatusWarning(u"Chú ý"_s);
    ASSERT_TRUE(status->isVisible());
    EXPECT_EQ(status->colour(), QColor(u"#faa61a"_s));
    QTest::mouseClick(status, Qt::LeftButton);
    EXPECT_FALSE(status->isVisible());
}

// A phrase no dictionary holds becomes the multi-word page when machine
// translation is off, listing the words not learned yet.
TEST_F(MainWindowTest, APhraseOpensTheMultiWordPage)
{
    settings::WriteBool(settings::Key::UseGoogleTranslate, false);
    TfrmWordDesc* desc = form->definitionWindow();
    const qint64 before = historyRows();
    const QImage previous = desc->browser()->grab().toImage();
    QSignalSpy complete(desc, &TfrmWordDesc::documentComplete);
    // The box where the list window would open by default (the top right).
    const QRect area = form->screen()->availableGeometry();
    const QPoint boxPlace = form->pos();
    form->move(area.right() - form->width() - 20, area.top() + 60);
    form->q()->setText(u"the hotel, the horse"_s);
    QTest::keyClick(form->q(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !complete.isEmpty(); }));
    EXPECT_EQ(desc->mode(), kModeMultiWord);
    EXPECT_FALSE(desc->frameGeometry().intersects(form->frameGeometry()))
        << "list " << desc->frameGeometry().x() << ',' << desc->frameGeometry().y() << " box "
        << form->frameGeometry().x() << ',' << form->frameGeometry().y();
    form->move(boxPlace);
    EXPECT_EQ(form->unknownWords(), (QStringList{u"horse"_s, u"hotel"_s}));
    EXPECT_EQ(form->PendingMultiWordText, u"the hotel, the horse"_s);
    const QString text = pageText();
    EXPECT_TRUE(text.contains(u"Từ chưa biết"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"con ngựa"_s));
    EXPECT_TRUE(text.contains(u"khách sạn"_s));
    EXPECT_EQ(historyRows(), before);
    waitUntil([&] { return desc->browser()->grab().toImage() != previous; });
    EXPECT_TRUE(desc->grab().save(screenshot(u"mainwindow-multiword.png"_s)));

    // The toolbar's result image brings the list back after another page.
    ASSERT_TRUE(lookUp(u"house"_s));
    QLabel* result = desc->findChild<QLabel*>(u"ImageMultiSearchResult"_s);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isVisible());
    complete.clear();
    QTest::mouseClick(result, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !complete.isEmpty(); }));
    EXPECT_EQ(desc->mode(), kModeMultiWord);
    EXPECT_TRUE(pageText().contains(u"con ngựa"_s));
    settings::WriteBool(settings::Key::UseGoogleTranslate, true);
}

// With translation on, a phrase goes to the translation page; when that page
// cannot be had, the multi-word page answers after all.
TEST_F(MainWindowTest, APhraseGoesToTheTranslationPageOrFallsBack)
{
    fx->writeSetting(u"Settings"_s, u"TranslateUrl"_s, u"http://127.0.0.1:9"_s);
    settings::WriteBool(settings::Key::UseGoogleTranslate, true);
    TfrmWordDesc* translation = form->translationWindow();
    QSignalSpy loaded(translation, &TfrmWordDesc::documentComplete);
    form->lookupController().setHosts(WebHosts::FromSettings());
    form->q()->setText(u"the hotel, the horse"_s);
    QTest::keyClick(form->q(), Qt::Key_Return);
    EXPECT_TRUE(translation->pageAddress().toString().startsWith(
        u"http://127.0.0.1:9/#view=home&op=translate&sl=en&tl=vi&text=the hotel, the horse"_s))
        << translation->pageAddress().toString().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !loaded.isEmpty(); }));
    EXPECT_FALSE(loaded.first().first().toBool());
    TfrmWordDesc* desc = form->definitionWindow();
    ASSERT_TRUE(waitUntil([&] { return desc->isVisible() && desc->mode() == kModeMultiWord; }));
    EXPECT_FALSE(translation->isVisible());
    EXPECT_EQ(form->unknownWords(), (QStringList{u"horse"_s, u"hotel"_s}));
    fx->writeSetting(u"Settings"_s, u"TranslateUrl"_s, QString());
    form->lookupController().setHosts(WebHosts::FromSettings());
    desc->close();
}

TEST_F(MainWindowTest, KnownAndNotKnownButtonsChangeTheStoresAndThePage)
{
    TNodesDatabase& db = stores->nodes();
    const int before = LearnedCount(db);
    ASSERT_TRUE(lookUp(u"house"_s));
    // "biết": a real click on the page's button.
    ASSERT_TRUE(pageValue(u"document.getElementById('biet_btn').click(); true"_s).toBool());
    ASSERT_TRUE(waitUntil([&] { return IsLearned(db, u"house"_s, u"AVA"_s); }));
    EXPECT_EQ(LearnedCount(db), before + 1);
    EXPECT_EQ(stores->histories()
                  .QueryValue(u"SELECT COUNT(*) FROM histories WHERE title = 'house' AND "
                              u"learned <> 'rồi'"_s)
                  .toInt(),
              0);
    EXPECT_TRUE(waitUntil([&] {
        return pageValue(u"document.getElementById('totallearned_count').innerText"_s).toString() ==
               QString::number(before + 1);
    }));
    EXPECT_EQ(pageValue(u"document.getElementById('biet_btn').style.display"_s).toString(),
              u"none"_s);

    // Without the drill program next to this one its button says so.
    const qsizetype messages = dialogs.messages.size();
    ASSERT_TRUE(pageValue(u"document.querySelector('#hoc_btn a').click(); true"_s).toBool());
    ASSERT_TRUE(waitUntil([&] { return dialogs.messages.size() > messages; }));
    EXPECT_TRUE(dialogs.messages.last().text.startsWith(u"Máy bạn chưa có Pravo!"_s));

    // The page shown again offers "-", which takes it back.
    ASSERT_TRUE(lookUp(u"house"_s));
    ASSERT_TRUE(pageValue(u"document.getElementById('chuabiet_btn').click(); true"_s).toBool());
    ASSERT_TRUE(waitUntil([&] { return !IsLearned(db, u"house"_s, u"AVA"_s); }));
    EXPECT_EQ(LearnedCount(db), before);

    // "Biết tất cả" on a multi-word page of three unknown words.
    QSignalSpy complete(form->definitionWindow(), &TfrmWordDesc::documentComplete);
    form->q()->setText(u"house, hotel, horse"_s);
    QTest::keyClick(form->q(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !complete.isEmpty(); }));
    ASSERT_EQ(form->unknownWords().size(), 3);
    ASSERT_TRUE(pageValue(u"document.querySelector('a[href*=\"mivo_all_learned\"]').click(); "
                          u"true"_s)
                    .toBool());
    ASSERT_TRUE(waitUntil([&] { return form->unknownWords().isEmpty(); }));
    EXPECT_EQ(LearnedCount(db), before + 3);
    for (const QString& w : {u"house"_s, u"hotel"_s, u"horse"_s})
        EXPECT_TRUE(IsLearned(db, w, u"AVA"_s)) << w.toStdString();
    EXPECT_TRUE(waitUntil([&] {
        return pageValue(u"document.getElementById('unlearned_count').innerText"_s).toString() ==
               u"0"_s;
    }));

    // The learned markers of history and core-vocabulary lists, and the
    // vocabulary page.
    db.Exec(u"DELETE FROM Learned.words"_s);
    ASSERT_TRUE(lookUp(u"horse"_s));
    pageValue(u"external.ShowURL('horse^'); true"_s);
    EXPECT_TRUE(waitUntil([&] {
        return stores->histories()
                   .QueryValue(u"SELECT COUNT(*) FROM histories WHERE title = 'horse' AND "
                               u"learned <> 'rồi'"_s)
                   .toInt() == 0;
    }));
    EXPECT_FALSE(IsLearned(db, u"horse"_s, u"AVA"_s));
    pageValue(u"external.ShowURL('!hotel'); true"_s);
    EXPECT_TRUE(waitUntil([&] { return IsLearned(db, u"hotel"_s, u"AVA"_s); }));
    complete.clear();
    pageValue(u"external.ShowURL('mivo_my_voc'); true"_s);
    ASSERT_TRUE(waitUntil([&] { return form->definitionWindow()->mode() == kModeMultiWord; }));
    EXPECT_TRUE(waitUntil([&] {
        return pageValue(u"document.body.innerText"_s).toString().contains(u"khách sạn"_s);
    }));
    db.Exec(u"DELETE FROM Learned.words"_s);
    form->definitionWindow()->close();
}

// The pop-up shows one entry near the pointer, never touches the saved
// placements, and Enter in the box closes it.
TEST_F(MainWindowTest, TheExtraWindowShowsAnEntryUntilEnter)
{
    ASSERT_TRUE(lookUp(u"house"_s));
    // Placement goes to Mivo.ini; the pop-up must leave it as it is.
    const auto settingsText = [] {
        QFile ini(fx->programFolder() + u"Mivo.ini"_s);
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    };
    const QByteArray settingsBefore = settingsText();

    TNodeRec entry;
    entry.title = u"horse"_s;
    entry.body = u"<p>con ngựa</p>"_s;
    entry.dic_name = u"AVA"_s;
    form->SkipNextCursorPlacement = false;
    form->ShowExtraDefinition(entry);
    TfrmWordDesc* extra = form->extraDefinitionWindow();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->role(), WordDescRole::Secondary);
    EXPECT_EQ(extra->windowTitle(), u"MIVO Definition"_s);
    EXPECT_TRUE(extra->isVisible());
    EXPECT_FALSE(extra->inputBox()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !extra->isLoading(); }));
    EXPECT_EQ(extra->currentEntry().title, u"horse"_s);
    EXPECT_FALSE(extra->findChild<QLabel*>(u"LabelMenu"_s)->isVisible());
    EXPECT_TRUE(extra->grab().save(screenshot(u"extra-window-entry.png"_s)));

    // Moving it is not remembered.
    extra->move(extra->x() + 40, extra->y() + 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(settingsText(), settingsBefore);

    form->ShowInputBox();
    form->q()->setText(u"hotel"_s);
    QTest::keyClick(form->q(), Qt::Key_Return);
    EXPECT_FALSE(extra->isVisible());
    EXPECT_TRUE(form->SkipNextCursorPlacement);
    EXPECT_FALSE(form->CursorPlacementArmed);
}

// "/" then a key: a launcher key runs and is swallowed; any key hides and
// empties the box, and a key that is no launcher key is then typed.
TEST_F(MainWindowTest, SlashKeysLaunchAndHideTheBox)
{
    QString launched;
    form->setShortcutRunner([&](QChar key) {
        if (key != u'c')
            return false;
        launched = key;
        return true;
    });
    for (const auto& [key, text, expectLaunch, left] :
         {std::tuple{Qt::Key_C, u"c"_s, u"c"_s, QString()},
          std::tuple{Qt::Key_7, u"7"_s, QString(), u"7"_s}}) {
        SCOPED_TRACE(text.toStdString());
        launched.clear();
        form->ShowInputBox();
        form->q()->setText(u"/"_s);
        QTest::keyClick(form->q(), key);
        EXPECT_EQ(launched, expectLaunch);
        EXPECT_EQ(form->q()->text(), left);
        EXPECT_TRUE(form->IsHiding());
    }
    form->setShortcutRunner(nullptr);
    form->ShowInputBox();
    form->q()->clear();
}

// The definition window's own box: typing fills its suggestion list after the
// timer, Up and Down walk it, and the box mirrors into the input box.
TEST_F(MainWindowTest, TheDefinitionWindowsBoxSuggestsToo)
{
    ASSERT_TRUE(lookUp(u"house"_s));
    TfrmWordDesc* desc = form->definitionWindow();
    desc->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == desc; }));
    desc->inputBox()->setFocus();
    QTest::keyClicks(desc->inputBox(), u"ho"_s);
    EXPECT_EQ(form->q()->text(), u"ho"_s);
    QListWidget* list = desc->suggestionBox();
    ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
    EXPECT_FALSE(form->cb()->isVisible());
    EXPECT_EQ(list->count(), 3);
    QTest::keyClick(desc->inputBox(), Qt::Key_Down);
    EXPECT_EQ(desc->inputBox()->text(), u"horse"_s);
    QTest::keyClick(desc->inputBox(), Qt::Key_Up);
    EXPECT_EQ(desc->inputBox()->text(), u"house"_s);

    // Choosing an item looks it up in AVA.
    QSignalSpy complete(desc, &TfrmWordDesc::documentComplete);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    ASSERT_TRUE(waitUntil([&] { return !complete.isEmpty(); }));
    EXPECT_EQ(desc->currentEntry().title, u"hotel"_s);
    EXPECT_FALSE(list->isVisible());
}

// Hints of the definition window reach the status badge.
TEST_F(MainWindowTest, HistoryEndsAreReportedOnTheBadge)
{
    ASSERT_TRUE(lookUp(u"horse"_s));
    form->definitionWindow()->NextWord();
    EXPECT_TRUE(form->statusBadge()->isVisible());
    EXPECT_EQ(form->statusBadge()->text(), u" Đây là từ cuối cùng bạn tra! "_s);
}

// The definition window's quick-lookup toggles and the main menu's switches
// are one setting each.
TEST_F(MainWindowTest, DefinitionWindowTogglesTickTheMenu)
{
    ASSERT_TRUE(lookUp(u"horse"_s));
    TfrmWordDesc* desc = form->definitionWindow();
    for (const auto& [labelName, item] :
         {std::pair{u"LabelDoubleClick"_s, form->doubleClickSwitch()},
          std::pair{u"LabelSelection"_s, form->selectionSwitch()}}) {
        SCOPED_TRACE(labelName.toStdString());
        auto* label = desc->findChild<QLabel*>(labelName);
        ASSERT_NE(label, nullptr);
        const bool before = item->isChecked();
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(item->isChecked(), !before);
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(item->isChecked(), before);
    }
}

// The definition window's search image calls the empty box up beside the pointer.
TEST_F(MainWindowTest, TheSearchImageCallsTheBoxUp)
{
    ASSERT_TRUE(lookUp(u"house"_s));
    form->HideMivo();
    form->q()->setText(u"old text"_s);
    auto* search = form->definitionWindow()->findChild<QLabel*>(u"ImageSearch"_s);
    ASSERT_NE(search, nullptr);
    QCursor::setPos(700, 500);
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_TRUE(form->q()->text().isEmpty());
    EXPECT_FALSE(form->IsHiding());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(form->pos(), InputBoxNearPointer(QCursor::pos(), form->size(), area));
    form->GotoDefaultLoc();
}

// After start-up only the input box shows, also when the last word is looked
// up at start (ShowInput), and that lookup writes no history.
TEST(MainWindowStartTest, OnlyTheInputBoxShowsAfterStart)
{
    mivo::test::FixtureBuilder fx;
    fx.writeUserFiles();
    fx.addDictionary(
        {.name = u"AVA"_s,
         .entries = {{.title = u"cool"_s, .body = u"<p>mát</p>"_s}},
         .tables = mivo::test::KodauTable | mivo::test::IdiomsTable | mivo::test::WordFamiliesTable,
         .built_in = 1,
         .ord = 1});
    fx.addDictionary({.name = u"Cá nhân"_s, .built_in = 1, .ord = 2});
    fx.writeMainStore();
    copyFolder(QStringLiteral(MIVO_THEME_DIR), fx.programFolder() + u"themes/classic"_s);
    fx.activate();
    fx.writeSetting(u"Preferences"_s, u"ShowInput"_s, u"1"_s);

    mivo::test::RecordingDialogs dialogs;
    Stores stores;
    ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok)
        << (dialogs.messages.empty() ? std::string() : dialogs.messages.front().text.toStdString());
    const qint64 rows =
        stores.histories().QueryValue(u"SELECT COUNT(*) FROM histories"_s).toLongLong();
    {
        TMainForm form(stores, dialogs);
        EXPECT_TRUE(form.FirstShowPending);
        const auto webViews = [] {
            int views = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                views += qobject_cast<TfrmWordDesc*>(w) ? 1 : 0;
            return views;
        };
        form.show();
        // The box first, with no web view yet; the start-up lookup and the
        // warm-up right after.
        EXPECT_TRUE(form.FirstShowPending);
        EXPECT_EQ(webViews(), 0);
        ASSERT_TRUE(waitUntil([&] { return !form.FirstShowPending; }));
        EXPECT_TRUE(form.isVisible());
        // Warmed up parked off-screen, then closed.
        EXPECT_TRUE(waitUntil([&] { return !form.definitionWindow()->isVisible(); }));
        // One web view until another window is needed.
        EXPECT_EQ(webViews(), 1);
        EXPECT_FALSE(form.translationWindow()->isVisible());
        EXPECT_EQ(form.translationWindow()->windowTitle(), u"MIVO Google Translate"_s);
        // The start-up lookup found the word the history falls back to.
        EXPECT_EQ(form.lastResult().entry.title, u"cool"_s);
        EXPECT_TRUE(dialogs.messages.empty());
    }
    EXPECT_EQ(stores.histories().QueryValue(u"SELECT COUNT(*) FROM histories"_s).toLongLong(),
              rows);
    {
        // A word entered before the warm-up ran is shown, and stays.
        TMainForm form(stores, dialogs);
        form.show();
        ASSERT_TRUE(form.FirstShowPending);
        TfrmWordDesc* desc = form.definitionWindow();
        QSignalSpy complete(desc, &TfrmWordDesc::documentComplete);
        form.q()->setText(u"cool"_s);
        QTest::keyClick(form.q(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !complete.isEmpty(); }));
        ASSERT_TRUE(waitUntil([&] { return !form.FirstShowPending; }));
        EXPECT_TRUE(desc->isVisible());
        EXPECT_EQ(desc->currentEntry().title, u"cool"_s);
        auto text = std::make_shared<QString>();
        desc->browser()->page()->runJavaScript(u"document.body.innerText"_s,
                                               [text](const QVariant& v) { *text = v.toString(); });
        EXPECT_TRUE(waitUntil([&] { return text->contains(u"mát"_s); })) << text->toStdString();
    }
    stores.CloseStores();
    DictionaryList().clear();
}

// "Nhập từ Excel" opens a manager of its own, modal, with the file dialog at
// once; the chosen workbook's words are looked up from the box afterwards.
TEST_F(MainWindowTest, ImportFromExcelOpensAModalManagerWithTheFileDialog)
{
    const QString path = fx->root() + u"sổ tay.xlsx"_s;
    ASSERT_EQ(mivo::test::WriteWorkbook(u"xlsx"_s, path,
                                        {{u"Văn phòng"_s,
                                          {{u"word"_s, u"meaning"_s, u"phonetic"_s},
                                           {u"notebook"_s, u"sổ tay"_s, u"x"_s}}}}),
              QString());
    QAction* item = form->dictionaryMenu()->findChild<QAction*>(u"mnuImportExcel"_s);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), u"Nhập từ Excel"_s);
    ASSERT_TRUE(item->isEnabled());
    // The dialog runs its own event loop: a timer answers it from inside.
    bool chosen = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
            chosen = true;
        }
    });
    answer.start(10);
    item->trigger();

    TDMForm* manager = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* m = qobject_cast<TDMForm*>(w); m && m != form->dictionaryManager())
                manager = m;
        }
        return chosen && manager && !manager->importRunning() &&
               manager->importLabel()->text() == u"Quá trình xử lý hoàn tất."_s;
    }));
    EXPECT_EQ(manager->windowModality(), Qt::ApplicationModal);
    TNodeRec entry;
    Lookup(stores->nodes(), u"notebook"_s, u"Cá nhân"_s, entry);
    EXPECT_EQ(entry.dict, u"Văn phòng"_s);
    manager->close();

    ASSERT_TRUE(lookUp(u"notebook"_s));
    EXPECT_TRUE(pageText().contains(u"sổ tay"_s)) << pageText().toStdString();
}

} // namespace
