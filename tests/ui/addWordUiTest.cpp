/*
 * Tests the add-word window by driving it as a user would, with real clicks through the window and
 * typed keys, then reads the personal dictionary's rows with SQL. The fixture builds a program
 * folder with two dictionaries, opens the stores and creates the form over them. It uses
 * RecordingDialogs for questions and a QSignalSpy on wordSaved. Each test checks captions, the
 * Save button's state, the stored rows, the questions asked and what the fields hold afterwards.
 */
#include "fixtureBuilder.h"
#include "recordingDialogs.h"

#include "format/bodyWriter.h"
#include "store/catalogue.h"
#include "store/stores.h"
#include "ui/manage/frmAddWord.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "windowTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

// A fresh program folder per test; "Cá nhân" holds
//   nid  7  "nhà"  category "Chung"  meaning "house"
//   nid 41  "nhà"  category "Xây"    meaning "home"
//   nid 12  "cửa"  category "Chung"  meaning "door"
class AddWordWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx = std::make_unique<mivo::test::FixtureBuilder>();
        fx->writeUserFiles();
        fx->addDictionary({.name = u"AVA"_s, .entries = {{.title = u"house"_s}}, .ord = 0});
        // AVA comes first (ord 0). The phonetic is stored escaped; edit mode shows it as "ɲa&" and
        // saves it escaped again.
        fx->addDictionary({.name = u"Cá nhân"_s,
                           .entries = {{.title = u"nhà"_s,
                                        .body = PlainTextBody(u"house"_s),
                                        .phonetic = u"ɲa&amp;"_s,
                                        .dict = u"Chung"_s,
                                        .nid = 7},
                                       {.title = u"nhà"_s,
                                        .body = PlainTextBody(u"home"_s),
                                        .dict = u"Xây"_s,
                                        .nid = 41},
                                       {.title = u"cửa"_s,
                                        .body = PlainTextBody(u"door"_s),
                                        .dict = u"Chung"_s,
                                        .nid = 12}},
                           .ord = 1});
        fx->writeMainStore();
        stores = std::make_unique<Stores>();
        // A fatal failure here skips the test body.
        ASSERT_TRUE(dialogs.noticed(stores->OpenStores()).ok);
        form = std::make_unique<TAddWordForm>(*stores, dialogs);
        // Counts wordSaved emissions; each test starts at zero.
        saved = std::make_unique<QSignalSpy>(form.get(), &TAddWordForm::wordSaved);
    }

    void TearDown() override
    {
        // Torn down in reverse order of creation: the spy watches the form, and the form was built
        // over the stores. The global dictionary list is emptied so the next test starts without
        // these dictionaries, and the folder goes last.
        saved.reset();
        form.reset();
        stores.reset();
        DictionaryList().clear();
        fx.reset();
    }

    void openForNewWord()
    {
        form->ShowForNewWord();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QString value(const QString& sql) { return stores->nodes().QueryValue(sql); }

    // The rows of title in nid order: "nid:dict:body:phonetic | ...".
    QString rows(const QString& title)
    {
        // The inner ORDER BY fixes the order group_concat sees; ifnull turns a missing category or
        // phonetic into an empty field, so a row without phonetic ends in ':'.
        return stores->nodes().QueryValue(
            u"SELECT group_concat(nid || ':' || ifnull(dict, '') || ':' || body || ':' || "
            u"ifnull(phonetic, ''), ' | ') "
            u"FROM (SELECT * FROM \"Cá nhân\".nodes WHERE title = ? ORDER BY nid)"_s,
            {title});
    }

    // Keys as a user types them; QTest's keyClicks knows only Latin-1, and
    // Vietnamese letters come from an input method as text.
    static void typeText(QWidget* field, const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(field, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }

    // A click through the window, as the platform delivers it: the press moves
    // the focus like a user's click does.
    static void clickOn(QWidget* target)
    {
        QWidget* window = target->window();
        // The target's centre is mapped to window coordinates and the click goes to the window
        // handle, so Qt routes it as a platform event.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          target->mapTo(window, target->rect().center()));
    }

    // Types into a field the way a user does: click, then keys.
    static void typeInto(QWidget* field, const QString& text)
    {
        clickOn(field);
        EXPECT_EQ(QApplication::focusWidget(), field);
        typeText(field, text);
    }

    // The meaning as lines, with Enter between them.
    void typeMeaning(const QStringList& lines)
    {
        // The viewport takes a QPlainTextEdit's mouse events, but the focus lands on the editor
        // itself.
        clickOn(form->EditMeaning()->viewport());
        EXPECT_EQ(QApplication::focusWidget(), form->EditMeaning());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Return only between lines, so there is no empty last paragraph.
            if (i > 0)
                QTest::keyClick(form->EditMeaning(), Qt::Key_Return);
            typeText(form->EditMeaning(), lines[i]);
        }
    }

    void clickSave() { clickOn(form->btnSave()); }

    std::unique_ptr<mivo::test::FixtureBuilder> fx;
    mivo::test::RecordingDialogs dialogs;
    std::unique_ptr<Stores> stores;
    std::unique_ptr<TAddWordForm> form;
    std::unique_ptr<QSignalSpy> saved;
};

TEST_F(AddWordWindowTest, ANewWordIsAddedWithItsLinesAsMeaningParagraphs)
{
    openForNewWord();
    // Captions of new-word mode; Save stays off until there are both a word and a meaning.
    EXPECT_EQ(form->windowTitle(), u"Thêm từ mới"_s);
    EXPECT_EQ(form->LabelWord()->text(), u"Từ mới"_s);
    EXPECT_FALSE(form->btnSave()->isEnabled());

    typeInto(form->EditWord(), u"bàn"_s);
    EXPECT_FALSE(form->btnSave()->isEnabled()) << "a word without meaning";
    typeInto(form->EditPhonetic(), u"ɓa:n"_s);
    typeInto(form->EditCat(), u"Đồ gỗ"_s);
    typeMeaning({u"table"_s, u"desk"_s});
    EXPECT_TRUE(form->btnSave()->isEnabled());
    clickSave();

    EXPECT_TRUE(dialogs.messages.isEmpty());
    // The new row gets nid 42 (the fixture's highest is 41). The category is stored lower-cased,
    // and each meaning line becomes a <p> inside one div, joined by a newline.
    EXPECT_EQ(rows(u"bàn"_s),
              u"42:đồ gỗ:<div class=\"sml\"><p>table</p>\n<p>desk</p></div>:ɓa:n"_s);
    // changed is 0 and created is set; original reads as an empty string, since ifnull would show
    // 'null' for NULL.
    EXPECT_EQ(value(u"SELECT changed || '/' || (created IS NOT NULL) || '/' || "
                    u"ifnull(original, 'null') FROM \"Cá nhân\".nodes WHERE nid = 42"_s),
              u"0/1/"_s);
    ASSERT_EQ(saved->size(), 1);
    EXPECT_EQ(saved->at(0).at(0).toString(), u"bàn"_s);
    // Ready for the next word.
    EXPECT_TRUE(form->EditWord()->text().isEmpty());
    EXPECT_TRUE(form->EditMeaning()->toPlainText().isEmpty());
    EXPECT_TRUE(form->EditCat()->text().isEmpty());
    EXPECT_TRUE(form->EditPhonetic()->text().isEmpty());
    EXPECT_FALSE(form->btnSave()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form->EditWord());
}

TEST_F(AddWordWindowTest, TypedMarkupIsStoredAsText)
{
    openForNewWord();
    typeInto(form->EditWord(), u"tag"_s);
    typeInto(form->EditPhonetic(), u"<i>t</i>"_s);
    typeMeaning({u"<b>bold</b> & <script>x()</script>"_s});
    clickSave();
    // <, > and & become entities in both the body and the phonetic.
    EXPECT_EQ(rows(u"tag"_s), u"42::<div class=\"sml\"><p>&lt;b&gt;bold&lt;/b&gt; &amp; "
                              u"&lt;script&gt;x()&lt;/script&gt;</p></div>:&lt;i&gt;t&lt;/i&gt;"_s);
}

TEST_F(AddWordWindowTest, AWordOfTheSameCategoryIsUpdatedOnYesOnly)
{
    openForNewWord();
    const QString before = rows(u"nhà"_s);
    dialogs.yesAnswer = false;
    typeInto(form->EditWord(), u"nhà"_s);
    typeInto(form->EditCat(), u"Chung"_s);
    typeMeaning({u"dwelling"_s});
    clickSave();

    // Same title and same category: the form asks first, and with No nothing is written and
    // wordSaved is not sent.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text,
              u"Oop! Từ \"nhà\" đã có trong từ điển!\n\rBạn có muốn cập nhật nó không?"_s);
    EXPECT_EQ(rows(u"nhà"_s), before);
    EXPECT_EQ(saved->size(), 0);
    // The fields stay for another try.
    EXPECT_EQ(form->EditWord()->text(), u"nhà"_s);
    EXPECT_EQ(form->EditMeaning()->toPlainText(), u"dwelling"_s);

    // The second Save asks again, hence two messages, and this time Yes applies.
    dialogs.yesAnswer = true;
    clickSave();
    EXPECT_EQ(dialogs.messages.size(), 2);
    // Every row of the title changes, its category included.
    EXPECT_EQ(rows(u"nhà"_s), u"7:Chung:<div class=\"sml\"><p>dwelling</p></div>: | "
                              u"41:Chung:<div class=\"sml\"><p>dwelling</p></div>:"_s);
    // Two changed rows and still three in all: the update rewrote existing rows and added none.
    EXPECT_EQ(value(u"SELECT count(*) FROM \"Cá nhân\".nodes WHERE changed <> 0"_s), u"2"_s);
    EXPECT_EQ(value(u"SELECT count(*) FROM \"Cá nhân\".nodes"_s), u"3"_s);
    ASSERT_EQ(saved->size(), 1);
    EXPECT_TRUE(form->EditWord()->text().isEmpty());
}

TEST_F(AddWordWindowTest, AWordOfAnotherCategoryIsAddedWithoutAsking)
{
    openForNewWord();
    typeInto(form->EditWord(), u"cửa"_s);
    typeInto(form->EditCat(), u"Xây"_s);
    typeMeaning({u"gate"_s});
    clickSave();
    // A title under another category is not the same word, so there is no question; row 12 stays
    // and row 42 is added with "xây" lower-cased.
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(rows(u"cửa"_s), u"12:Chung:<div class=\"sml\"><p>door</p></div>: | "
                              u"42:xây:<div class=\"sml\"><p>gate</p></div>:"_s);
}

TEST_F(AddWordWindowTest, LeavingTheWordAndCategoryFieldsCleansThem)
{
    openForNewWord();
    typeInto(form->EditWord(), u"  \"house,\"  "_s);
    // Tab leaves the field, which trims the spaces and drops the quotes and comma.
    QTest::keyClick(form->EditWord(), Qt::Key_Tab);
    EXPECT_EQ(form->EditWord()->text(), u"house"_s);
    EXPECT_EQ(QApplication::focusWidget(), form->EditCat()) << "Tab skips the phonetics";
    typeText(form->EditCat(), u"'Y học'."_s);
    QTest::keyClick(form->EditCat(), Qt::Key_Tab);
    // The category loses its quotes and full stop and is lower-cased.
    EXPECT_EQ(form->EditCat()->text(), u"y học"_s);
}

TEST_F(AddWordWindowTest, BlankOrPunctuationOnlyInputIsRefused)
{
    openForNewWord();
    typeMeaning({u"   "_s});
    typeInto(form->EditWord(), u"chó"_s);
    // A meaning of spaces only counts as none; the click on the disabled button below does
    // nothing.
    EXPECT_FALSE(form->btnSave()->isEnabled()) << "a blank meaning";
    clickSave();

    form->EditWord()->clear();
    form->EditMeaning()->clear();
    typeInto(form->EditWord(), u"\"!!\""_s);
    typeMeaning({u"dog"_s});
    // The cleaning happened when typeMeaning's click took the focus from the word field.
    EXPECT_TRUE(form->EditWord()->text().isEmpty()) << "the word field was cleaned on leaving";
    EXPECT_FALSE(form->btnSave()->isEnabled());
    clickSave();
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // Saved from the keyboard without leaving the field: the word cleans to
    // nothing, the question names no word, and nothing is written.
    form->EditWord()->setText(u"!!"_s);
    // setText does not leave the field, so the text is not cleaned and Save is on.
    EXPECT_TRUE(form->btnSave()->isEnabled());
    form->btnSave()->setFocus();
    // Space on the focused button presses it; the default yes answer is given, yet the counts
    // below show nothing written.
    QTest::keyClick(form->btnSave(), Qt::Key_Space);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text,
              u"Oop! Từ \"\" đã có trong từ điển!\n\rBạn có muốn cập nhật nó không?"_s);
    EXPECT_EQ(value(u"SELECT count(*) FROM \"Cá nhân\".nodes"_s), u"3"_s);
    EXPECT_EQ(value(u"SELECT count(*) FROM \"Cá nhân\".nodes WHERE changed <> 0"_s), u"0"_s);
    EXPECT_EQ(saved->size(), 0);
    EXPECT_EQ(form->EditMeaning()->toPlainText(), u"dog"_s);
}

TEST_F(AddWordWindowTest, AFailedSaveKeepsTheFields)
{
    openForNewWord();
    typeInto(form->EditWord(), u"ghế"_s);
    typeMeaning({u"chair"_s});
    // The personal dictionary loses its table behind the window's back.
    value(u"DROP TABLE \"Cá nhân\".nodes"_s);
    clickSave();

    // The failure goes to the badge as an error status, not to a box, and the fields keep their
    // text.
    EXPECT_TRUE(dialogs.messages.isEmpty());
    ASSERT_EQ(dialogs.statuses.size(), 1);
    EXPECT_EQ(dialogs.statuses[0].tone, StatusTone::Error);
    EXPECT_FALSE(dialogs.statuses[0].text.isEmpty());
    EXPECT_EQ(saved->size(), 0);
    EXPECT_EQ(form->EditWord()->text(), u"ghế"_s);
    EXPECT_EQ(form->EditMeaning()->toPlainText(), u"chair"_s);
}

TEST_F(AddWordWindowTest, EditModeLoadsTheEntryAndSavesTheChange)
{
    // Loads the row with nid 7: meaning "house", category "Chung".
    ASSERT_TRUE(form->ShowForEdit(u"nhà"_s));
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(form->windowTitle(), u"Sửa từ"_s);
    EXPECT_EQ(form->LabelWord()->text(), u"Từ cần sửa"_s);
    EXPECT_EQ(form->EditWord()->text(), u"nhà"_s);
    EXPECT_EQ(form->EditPhonetic()->text(), u"ɲa&"_s);
    EXPECT_EQ(form->EditCat()->text(), u"Chung"_s);
    EXPECT_EQ(form->EditMeaning()->toPlainText(), u"house"_s);
    EXPECT_TRUE(form->btnSave()->isEnabled());

    // A new category: still the loaded word, so it is updated after asking.
    form->EditCat()->clear();
    typeInto(form->EditCat(), u"Nhà cửa"_s);
    clickOn(form->EditMeaning()->viewport());
    // Ctrl+End puts the cursor after the loaded text, so Return starts a second line.
    QTest::keyClick(form->EditMeaning(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(form->EditMeaning(), Qt::Key_Return);
    typeText(form->EditMeaning(), u"home"_s);
    clickSave();

    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(u"Oop! Từ \"nhà\""_s));
    // Both rows of the title take the new category (lower-cased), the two-line meaning and the
    // phonetic, which row 41 did not have before.
    EXPECT_EQ(rows(u"nhà"_s),
              u"7:nhà cửa:<div class=\"sml\"><p>house</p>\n<p>home</p></div>:ɲa&amp; | "
              u"41:nhà cửa:<div class=\"sml\"><p>house</p>\n<p>home</p></div>:ɲa&amp;"_s);
    ASSERT_EQ(saved->size(), 1);
    EXPECT_EQ(saved->at(0).at(0).toString(), u"nhà"_s);
}

TEST_F(AddWordWindowTest, ModesSwitchCaptionsAndAnUnknownWordLoadsNothing)
{
    // An unknown word returns false yet still switches to edit mode, leaving the word in the field
    // with an empty meaning.
    EXPECT_FALSE(form->ShowForEdit(u"không có"_s));
    EXPECT_EQ(form->windowTitle(), u"Sửa từ"_s);
    EXPECT_EQ(form->EditWord()->text(), u"không có"_s);
    EXPECT_TRUE(form->EditMeaning()->toPlainText().isEmpty());

    form->ShowForNewWord();
    EXPECT_EQ(form->windowTitle(), u"Thêm từ mới"_s);
    EXPECT_EQ(form->LabelWord()->text(), u"Từ mới"_s);
    EXPECT_TRUE(form->EditWord()->text().isEmpty());

    // Close hides the window.
    clickOn(form->btnClose());
    EXPECT_FALSE(form->isVisible());
}

} // namespace
