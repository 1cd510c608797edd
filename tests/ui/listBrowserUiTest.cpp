/*
 * Drives the core vocabulary window and the song window, then opens both from the main window.
 * ListBrowserTest builds one fixture for the suite and opens the stores once. The fixture holds a
 * 3,000-word core list, an AVA dictionary that supplies meanings, a song dictionary with
 * favourites and a third dictionary. Each window class builds a fresh form in SetUp and destroys
 * it in TearDown. Expected counts come from the same word and song generators the fixture was
 * built from, not from SQL, and changes written to the stores stay for the tests that follow.
 */
#include "fixtureBuilder.h"
#include "pageHarness.h"
#include "recordingDialogs.h"

#include "config/settings.h"
#include "store/catalogue.h"
#include "store/dictPaths.h"
#include "store/learnedWords.h"
#include "store/mivoDatabase.h"
#include "store/stores.h"
#include "ui/browse/commonModel.h"
#include "ui/browse/frmCommon.h"
#include "ui/browse/frmKaraoke.h"
#include "ui/browse/karaokeModel.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUrlQuery>

#include "windowTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace Qt::StringLiterals;
using namespace mivo;
using mivo::test::NodeEntry;
using mivo::test::waitUntil;

namespace {

// ---- Fixture data ---------------------------------------------------------

// The core vocabulary: a few real words (and some with LIKE's special
// characters, so a wildcard that slipped through would show up as extra rows),
// then generated words up to 3,000, most frequent first.
constexpr int kCommonCount = 3000;

// The list order is the rank, so a word's rank is its index plus one. Thirteen named words come
// first, some holding "'", "%", "_", a backslash or a double quote. The loop then starts numbering
// at 14, giving "w0014" to "w3000" and exactly kCommonCount words.
QStringList commonWords()
{
    QStringList words{u"the"_s,         u"be"_s,         u"run"_s,      u"house"_s, u"apple"_s,
                      u"running"_s,     u"rerun"_s,      u"o'clock"_s,  u"100%"_s,  u"snake_case"_s,
                      u"back\\slash"_s, u"say \"hi\""_s, u"household"_s};
    for (int i = int(words.size()) + 1; i <= kCommonCount; ++i)
        words.append(u"w%1"_s.arg(i, 4, 10, QChar(u'0')));
    return words;
}

// Rows the vocabulary window should list for a text, from the word list itself.
int expectedCommons(const QString& text, const QSet<QString>& learned = {}, int learnedFilter = 0)
{
    // Counts the words that contain the text, ignoring case; learnedFilter 1 keeps only words in
    // learned, 2 only words not in it, and 0 keeps all. An empty text counts all 3,000. "run"
    // gives 3 (run, running, rerun), and "w29" gives 100, "w2900" to "w2999".
    int count = 0;
    for (const QString& w : commonWords()) {
        if (!w.contains(text, Qt::CaseInsensitive))
            continue;
        const bool isLearned = learned.contains(w);
        if ((learnedFilter == 1 && !isLearned) || (learnedFilter == 2 && isLearned))
            continue;
        ++count;
    }
    return count;
}

// Songs: a few with Vietnamese texts, then generated ASCII ones.
struct Song
{
    // One song as it goes into the fixture. Each *Kodau field holds an unaccented, lower-case copy
    // of the text beside it, and favourite is "y", "n" or empty.
    qint32 nid;
    QString title;
    QString titleKodau;
    QString body;
    QString bodyKodau;
    QString composer;
    QString composerKodau;
    QString favourite;
};

const QList<Song>& namedSongs()
{
    // Five songs whose nids are all below kFirstGeneratedNid and are not in nid order in this
    // list. 305 is the only favourite, and 202 has an empty favourite value. Their texts carry
    // accents, "&", "%" and a "\r\n" line break.
    static const QList<Song> songs{
        {101, u"Tình yêu tôi hát"_s, u"tinh yeu toi hat"_s, u"Tình yêu như trái phá\r\nCon tim"_s,
         u"tinh yeu nhu trai pha\r\ncon tim"_s, u"Trịnh Công Sơn"_s, u"trinh cong son"_s, u"n"_s},
        {202, u"Nối vòng tay lớn"_s, u"noi vong tay lon"_s, u"Rừng núi dang tay nối lại"_s,
         u"rung nui dang tay noi lai"_s, u"Trịnh Công Sơn"_s, u"trinh cong son"_s, QString()},
        {1234, u"Tình & đời"_s, u"tinh & doi"_s, u"Đời là thế"_s, u"doi la the"_s, u"Phạm Duy"_s,
         u"pham duy"_s, u"n"_s},
        {305, u"Hà Nội mùa thu"_s, u"ha noi mua thu"_s, u"Mùa thu Hà Nội"_s, u"mua thu ha noi"_s,
         u"Vũ Thanh"_s, u"vu thanh"_s, u"y"_s},
        {404, u"100% yêu em"_s, u"100% yeu em"_s, u"Yêu em"_s, u"yeu em"_s, u"Ai đó"_s, u"ai do"_s,
         u"n"_s},
    };
    return songs;
}

constexpr int kGeneratedSongs = 1500;
constexpr int kFirstGeneratedNid = 5001;

Song generatedSong(int i)
{
    // Song i gets nid kFirstGeneratedNid + i, so i = 0 is 5001 and the last is 6500. Its texts are
    // plain ASCII and it is never a favourite.
    const QString title = u"Bai so %1"_s.arg(i);
    const QString body = u"Loi bai %1"_s.arg(i);
    return {kFirstGeneratedNid + i, title,        title.toLower(), body,
            body.toLower(),         u"Nhac si"_s, u"nhac si"_s,    u"n"_s};
}

QList<NodeEntry> songEntries(bool withFavourites)
{
    // The named songs come first, then the generated ones. Without favourites, every song is
    // stored as "n"; the replaced song file is built this way.
    QList<NodeEntry> entries;
    auto add = [&](const Song& s) {
        entries.append({.title = s.title,
                        .body = s.body,
                        .nid = s.nid,
                        .title_kodau = s.titleKodau,
                        .composer = s.composer,
                        .favourite = withFavourites ? s.favourite : u"n"_s,
                        .composer_kodau = s.composerKodau,
                        .body_kodau = s.bodyKodau});
    };
    for (const Song& s : namedSongs())
        add(s);
    for (int i = 0; i < kGeneratedSongs; ++i)
        add(generatedSong(i));
    return entries;
}

// Generated songs a plain ASCII text finds (their texts have no diacritics).
int generatedMatches(const QString& text)
{
    // Counts the generated songs an ASCII search should find: title, body and composer are matched
    // ignoring case, and the nid as digits. For "bai so 14" that is songs 14, 140 to 149 and 1400
    // to 1499, 111 in all.
    int count = 0;
    for (int i = 0; i < kGeneratedSongs; ++i) {
        const Song s = generatedSong(i);
        if (s.title.contains(text, Qt::CaseInsensitive) ||
            s.body.contains(text, Qt::CaseInsensitive) ||
            s.composer.contains(text, Qt::CaseInsensitive) || QString::number(s.nid).contains(text))
            ++count;
    }
    return count;
}

void typeInto(QLineEdit* edit, const QString& text)
{
    for (const QChar c : text) {
        // Printable ASCII is typed as key clicks; everything else, accented letters included, is
        // inserted as text.
        if (c.unicode() < 0x80 && c.isPrint())
            QTest::keyClick(edit, c.toLatin1());
        else
            edit->insert(QString(c));
    }
}

// Paints the grid now; the rows it covers.
int paintGrid(QWidget* window, QTableView* grid, int rowCount)
{
    // grab() paints at once and so makes the grid ask for its visible rows. When the list ends
    // inside the viewport, rowAt gives -1 and rowCount - 1 stands in for the last row.
    window->grab();
    const int first = grid->rowAt(0);
    int last = grid->rowAt(grid->viewport()->height() - 1);
    if (last < 0)
        last = rowCount - 1;
    return last - first + 1;
}

void saveScreenshot(QWidget* window, const QString& name)
{
    // The harness folder is created if absent, and a failed save fails the calling test.
    const QString folder = mivo::test::PageHarness::screenshotFolder();
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(folder + u'/' + name + u".png"_s));
}

class ListBrowserTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The core words go to writeUserFiles. AVA has meanings for "house" and "run", and the
        // song dictionary uses the Karaoke layout with favourites set. The assertion's message
        // carries the last dialog text, so a failed open shows why.
        fx = std::make_unique<mivo::test::FixtureBuilder>();
        fx->writeUserFiles(QString(), commonWords());
        fx->addDictionary(
            {.name = u"AVA"_s,
             .entries = {{.title = u"house"_s, .body = u"<p>ngôi nhà</p>"_s},
                         {.title = u"run"_s, .body = u"<p>chạy</p><p>điều hành</p>"_s}},
             .tables = mivo::test::KodauTable,
             .built_in = 1,
             .ord = 1});
        fx->addDictionary({.name = u"karaoke"_s,
                           .entries = songEntries(true),
                           .layout = mivo::test::NodesLayout::Karaoke,
                           .built_in = 1,
                           .ord = 2});
        fx->addDictionary({.name = u"Cá nhân"_s,
                           .entries = {{.title = u"mivo"_s, .body = u"<p>từ điển</p>"_s}},
                           .built_in = 1,
                           .ord = 3});
        fx->writeMainStore();
        stores = std::make_unique<Stores>();
        ASSERT_TRUE(dialogs.noticed(stores->OpenStores()).ok)
            << (dialogs.messages.isEmpty() ? std::string()
                                           : dialogs.messages.last().text.toStdString());
    }
    static void TearDownTestSuite()
    {
        // The stores go before the fixture whose files they hold.
        stores.reset();
        DictionaryList().clear();
        fx.reset();
    }

    void SetUp() override { fx->activate(); }

    static QString nodesValue(const QString& sql, const QStringList& args = {})
    {
        return stores->nodes().QueryValue(sql, args);
    }

    static inline std::unique_ptr<mivo::test::FixtureBuilder> fx;
    static inline std::unique_ptr<Stores> stores;
    static inline mivo::test::RecordingDialogs dialogs;
};

// ---- Core vocabulary -------------------------------------------------------

class CommonWindowTest : public ListBrowserTest
{
protected:
    void SetUp() override
    {
        ListBrowserTest::SetUp();
        // Each test gets its own form, which is shown, waited on until it lists rows, and
        // destroyed in TearDown.
        form = std::make_unique<TCommonForm>(*stores, dialogs);
        form->show();
        ASSERT_TRUE(waitUntil([&] { return form->model()->rowCount() > 0; }));
    }
    void TearDown() override { form.reset(); }

    TCommonModel* model() const { return form->model(); }
    QTableView* grid() const { return form->grid(); }
    QString cell(int row, int column) const
    {
        return model()->data(model()->index(row, column), Qt::DisplayRole).toString();
    }
    QPoint cellCentre(int row, int column) const
    {
        return grid()->visualRect(model()->index(row, column)).center();
    }
    int rowOf(const QString& title) const
    {
        for (int r = 0; r < model()->rowCount(); ++r) {
            if (cell(r, TCommonModel::ColTitle) == title)
                return r;
        }
        return -1;
    }

    std::unique_ptr<TCommonForm> form;
};

TEST_F(CommonWindowTest, ListsTheCoreVocabularyAndReadsOnlyThePaintedRows)
{
    EXPECT_EQ(form->windowTitle(), u"Từ vựng cốt lõi"_s);
    EXPECT_EQ(form->findChild<QLabel*>(u"LabelTip"_s)->text(),
              u"Tip: Click vào từ bạn biết để đánh dấu"_s);
    EXPECT_EQ(model()->rowCount(), kCommonCount);
    EXPECT_TRUE(QRegularExpression(u"^%1 từ - \\d+ ms$"_s.arg(kCommonCount))
                    .match(form->statusText())
                    .hasMatch())
        << form->statusText().toStdString();

    // From a cold cache, one screen costs one read per painted row, and painting it again costs
    // none.
    model()->cache().clear();
    model()->resetFetchCount();
    const int painted = paintGrid(form.get(), grid(), model()->rowCount());
    ASSERT_GT(painted, 5);
    EXPECT_LT(painted, 100);
    EXPECT_EQ(model()->fetchCount(), painted);
    paintGrid(form.get(), grid(), model()->rowCount());
    EXPECT_EQ(model()->fetchCount(), painted);

    // Most frequent first, with the rank, the state and the meaning from AVA.
    const QStringList words = commonWords();
    // The first four rows are "the", "be", "run" and "house", ranked 1 to 4 and not learned.
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(cell(row, TCommonModel::ColRank), QString::number(row + 1));
        EXPECT_EQ(cell(row, TCommonModel::ColTitle), words.at(row));
        EXPECT_EQ(cell(row, TCommonModel::ColLearned), u"chưa"_s);
    }
    EXPECT_EQ(cell(3, TCommonModel::ColMeaning), u"ngôi nhà"_s);
    // The paragraphs of a meaning are joined with "; " and their HTML tags are dropped.
    EXPECT_EQ(cell(2, TCommonModel::ColMeaning), u"chạy; điều hành"_s);
    EXPECT_EQ(cell(0, TCommonModel::ColMeaning), QString()); // not in AVA
    saveScreenshot(form.get(), u"commonwindow"_s);
}

TEST_F(CommonWindowTest, TypingNarrowsTheListAndOddTextsFindOnlyTheirWords)
{
    struct Case
    {
        QString text;
        QString firstRow; // empty: no row
    };
    // The cases put LIKE wildcards, a backslash and quotes next to words that hold them, so an
    // unescaped character would list extra rows. "%_" and "zzz" match nothing, and the
    // 10,000-letter text checks a very long search.
    const Case cases[] = {
        {u"run"_s, u"run"_s}, // "running" and "rerun" too, starting ones first
        {u"RUN"_s, u"run"_s}, // case does not matter
        {u"hous"_s, u"house"_s},     {u"w29"_s, u"w2900"_s},
        {u"%"_s, u"100%"_s},         {u"_"_s, u"snake_case"_s},
        {u"\\"_s, u"back\\slash"_s}, {u"\""_s, u"say \"hi\""_s},
        {u"'"_s, u"o'clock"_s},      {u"%_"_s, QString()},
        {u"zzz"_s, QString()},       {QString(10000, u'a'), QString()},
        {u"rerun"_s, u"rerun"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        form->ResetSearchCond();
        // Long texts are set in one step rather than typed key by key.
        if (c.text.size() > 100)
            form->EditFullSearch()->setText(c.text);
        else
            typeInto(form->EditFullSearch(), c.text);
        const int expected = expectedCommons(c.text);
        ASSERT_EQ(model()->rowCount(), expected);
        EXPECT_EQ(cell(0, TCommonModel::ColTitle), c.firstRow);
        // Each of the first 20 rows (or fewer) must contain the text, ignoring case.
        for (int row = 0; row < std::min(expected, 20); ++row)
            EXPECT_TRUE(cell(row, TCommonModel::ColTitle).contains(c.text, Qt::CaseInsensitive));
        // The status check is skipped for the long text.
        if (c.text.size() <= 100) {
            EXPECT_TRUE(
                QRegularExpression(u"^%1 từ \\(có chứa \"%2\"\\) - \\d+ ms$"_s.arg(expected).arg(
                                       QRegularExpression::escape(c.text)))
                    .match(form->statusText())
                    .hasMatch())
                << form->statusText().toStdString();
        }
    }
    // Starting with the text comes first, then containing it, each by frequency.
    form->ResetSearchCond();
    typeInto(form->EditFullSearch(), u"run"_s);
    ASSERT_EQ(model()->rowCount(), 3);
    EXPECT_EQ(cell(1, TCommonModel::ColTitle), u"running"_s);
    EXPECT_EQ(cell(2, TCommonModel::ColTitle), u"rerun"_s);
}

TEST_F(CommonWindowTest, PressOnBietMarksTheWordKnownAndAgainNotKnown)
{
    QSignalSpy changed(form.get(), &TCommonForm::learnedChanged);
    // Filtering on "house" leaves "house" and "household". Clicking the learned cell of row 0 must
    // mark both the commons row and the AVA word, update only that row and emit learnedChanged
    // once.
    typeInto(form->EditFullSearch(), u"house"_s);
    ASSERT_EQ(model()->rowCount(), 2);
    form->grab();
    ASSERT_EQ(cell(0, TCommonModel::ColTitle), u"house"_s);
    const auto commonState = [] {
        return nodesValue(u"SELECT learned FROM Vocabulary.commons WHERE title = 'house'"_s);
    };
    ASSERT_NE(commonState(), u"rồi"_s);

    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                      cellCentre(0, TCommonModel::ColLearned));
    EXPECT_EQ(commonState(), u"rồi"_s);
    EXPECT_TRUE(IsLearned(stores->nodes(), u"house"_s, u"AVA"_s));
    EXPECT_EQ(cell(0, TCommonModel::ColLearned), u"rồi"_s);
    EXPECT_EQ(cell(1, TCommonModel::ColLearned), u"chưa"_s); // household untouched
    EXPECT_EQ(changed.count(), 1);

    // The learned filter sees it, read afresh from the file.
    form->cmbLearned()->setCurrentIndex(1);
    ASSERT_EQ(model()->rowCount(), 1);
    EXPECT_EQ(cell(0, TCommonModel::ColTitle), u"house"_s);
    // Index 2 keeps the words that are not learned, here only "household".
    form->cmbLearned()->setCurrentIndex(2);
    ASSERT_EQ(model()->rowCount(), 1);
    EXPECT_EQ(cell(0, TCommonModel::ColTitle), u"household"_s);
    form->cmbLearned()->setCurrentIndex(0);

    // The second click clears the mark in both places, so later tests find "house" not learned
    // again.
    form->grab();
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                      cellCentre(0, TCommonModel::ColLearned));
    EXPECT_NE(commonState(), u"rồi"_s);
    EXPECT_FALSE(IsLearned(stores->nodes(), u"house"_s, u"AVA"_s));
    EXPECT_EQ(cell(0, TCommonModel::ColLearned), u"chưa"_s);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(CommonWindowTest, DoubleClickAsksForTheWordAndTheSearchTextFilters)
{
    QSignalSpy lookup(form.get(), &TCommonForm::lookupRequested);
    // SetSearchText must fill the edit and filter the list as typing would. A click then a double
    // click on the title must emit lookupRequested once, with the word and "AVA".
    form->SetSearchText(u"apple"_s);
    EXPECT_EQ(form->EditFullSearch()->text(), u"apple"_s);
    ASSERT_EQ(model()->rowCount(), expectedCommons(u"apple"_s));
    form->grab();
    const QPoint at = cellCentre(0, TCommonModel::ColTitle);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(lookup.count(), 1);
    EXPECT_EQ(lookup.first().at(0).toString(), u"apple"_s);
    EXPECT_EQ(lookup.first().at(1).toString(), u"AVA"_s);
    // Neither click changed the word's state.
    EXPECT_NE(nodesValue(u"SELECT learned FROM Vocabulary.commons WHERE title = 'apple'"_s),
              u"rồi"_s);
}

// ---- Songs ------------------------------------------------------------------

class KaraokeWindowTest : public ListBrowserTest
{
protected:
    void SetUp() override
    {
        ListBrowserTest::SetUp();
        // A local service address is written before the form opens, so a title press has an
        // address to build its URL from. The URL opener only records, so nothing is actually
        // opened.
        fx->writeSetting(u"Settings"_s, u"ServiceUrl"_s, u"http://127.0.0.1:9/"_s);
        openForm();
    }
    void TearDown() override { form.reset(); }

    void openForm()
    {
        form = std::make_unique<TKaraokeForm>(*stores, dialogs);
        form->setUrlOpener([this](const QUrl& url) { opened.append(url); });
        form->show();
        ASSERT_TRUE(waitUntil([&] { return form->model()->rowCount() > 0; }));
    }

    TKaraokeModel* model() const { return form->model(); }
    QTableView* grid() const { return form->grid(); }
    QString cell(int row, int column) const
    {
        return model()->data(model()->index(row, column), Qt::DisplayRole).toString();
    }
    void pressCell(int row, int column)
    {
        // Paints first, then clicks the centre of the cell's rectangle in viewport coordinates.
        form->grab();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualRect(model()->index(row, column)).center());
    }
    std::set<QString> listedNids() const
    {
        // Reads every row's nid cell and drops the " ♥" that a favourite shows after the number,
        // so "305 ♥" becomes "305".
        std::set<QString> nids;
        for (int r = 0; r < model()->rowCount(); ++r)
            nids.insert(cell(r, TKaraokeModel::ColNid).section(u' ', 0, 0));
        return nids;
    }
    static QString favouriteOf(int nid)
    {
        // Reads the stored flag from the song table itself, not from the model.
        return nodesValue(u"SELECT favourite FROM karaoke.nodes WHERE nid = ?"_s,
                          {QString::number(nid)});
    }

    std::unique_ptr<TKaraokeForm> form;
    QList<QUrl> opened;
};

TEST_F(KaraokeWindowTest, ListsEverySongAndReadsOnlyThePaintedRows)
{
    // 5 named plus 1,500 generated songs make 1,505.
    const int total = int(namedSongs().size()) + kGeneratedSongs;
    EXPECT_EQ(form->windowTitle(), u"Karaoke"_s);
    EXPECT_EQ(model()->rowCount(), total);
    EXPECT_TRUE(QRegularExpression(u"^%1 bài hát được tìm trong \\d+ ms$"_s.arg(total))
                    .match(form->statusText())
                    .hasMatch())
        << form->statusText().toStdString();
    EXPECT_EQ(form->cmbFavourite()->itemText(1), u"Xem bài hát yêu thích ♥"_s);

    // Scrolling to the end from a cold cache must read only the second screen, as in the
    // vocabulary window.
    model()->cache().clear();
    model()->resetFetchCount();
    const int painted = paintGrid(form.get(), grid(), model()->rowCount());
    ASSERT_GT(painted, 5);
    EXPECT_LT(painted, 100);
    EXPECT_EQ(model()->fetchCount(), painted);
    grid()->scrollToBottom();
    const int last = paintGrid(form.get(), grid(), model()->rowCount());
    EXPECT_EQ(model()->fetchCount(), painted + last);

    // Titles show in capitals, and a "\r\n" in the body shows as " / ".
    EXPECT_EQ(cell(0, TKaraokeModel::ColTitle), u"TÌNH YÊU TÔI HÁT"_s);
    EXPECT_EQ(cell(0, TKaraokeModel::ColBody), u"Tình yêu như trái phá / Con tim"_s);
    EXPECT_EQ(cell(2, TKaraokeModel::ColNid), u"305 ♥"_s); // table order: by nid
    EXPECT_EQ(cell(0, TKaraokeModel::ColNid), u"101"_s);
    grid()->scrollToTop();
    saveScreenshot(form.get(), u"karaokewindow"_s);
}

TEST_F(KaraokeWindowTest, UnaccentedTextNumbersAndFavouritesNarrowTheList)
{
    struct Case
    {
        QString text;
        int favouriteIndex;
        std::set<QString> named; // the named songs expected, by nid
    };
    // Unaccented, accented, capitalised and numeric texts must find the named songs through their
    // unaccented copies and nids, while "%", "&", quotes and SQL-like texts must be taken
    // literally. Favourite index 1 keeps only favourites, which here means 305 alone.
    const Case cases[] = {
        {u"tinh yeu"_s, 0, {u"101"_s}},
        {u"trinh cong son"_s, 0, {u"101"_s, u"202"_s}},
        {u"Tình"_s, 0, {u"101"_s, u"1234"_s}},
        {u"HA NOI"_s, 0, {u"305"_s}},
        {u"123"_s, 0, {u"1234"_s}},
        {u"&"_s, 0, {u"1234"_s}},
        {u"%"_s, 0, {u"404"_s}},
        {u"_"_s, 0, {}},
        {u"\\"_s, 0, {}},
        {u"\""_s, 0, {}},
        {u"' OR 1=1 --"_s, 0, {}},
        {QString(10000, u'a'), 0, {}},
        {QString(), 1, {u"305"_s}},
        {u"thu"_s, 1, {u"305"_s}},
        {u"tinh"_s, 1, {}},
        {u"bai so 14"_s, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        form->ResetSearchCond();
        form->cmbFavourite()->setCurrentIndex(c.favouriteIndex);
        if (c.text.size() > 100)
            form->EditFullSearch()->setText(c.text);
        else
            typeInto(form->EditFullSearch(), c.text);
        // Generated songs are never favourites and the long text matches none of them, so they are
        // counted only with no favourite filter and a short text.
        const int generated =
            c.favouriteIndex == 0 && c.text.size() < 100 ? generatedMatches(c.text) : 0;
        ASSERT_EQ(model()->rowCount(), int(c.named.size()) + generated);
        std::set<QString> named;
        // Only named songs are compared by nid; generated ones are checked through the row count.
        for (const QString& nid : listedNids()) {
            if (nid.toInt() < kFirstGeneratedNid)
                named.insert(nid);
        }
        EXPECT_EQ(named, c.named);
        // The status must quote the escaped text and give the row count.
        if (!c.text.isEmpty() && c.text.size() < 100) {
            EXPECT_TRUE(
                QRegularExpression(u"^%1 bài hát \\(có chứa \"%2\"\\) được tìm trong \\d+ ms$"_s
                                       .arg(model()->rowCount())
                                       .arg(QRegularExpression::escape(c.text)))
                    .match(form->statusText())
                    .hasMatch())
                << form->statusText().toStdString();
        }
    }
}

TEST_F(KaraokeWindowTest, PressOnTheNumberTogglesTheHeartAndStoresIt)
{
    // Row 1 is nid 202, whose empty favourite value shows no heart. Pressing its number stores "y"
    // and shows the heart, pressing again stores "n", and neither press opens a URL.
    ASSERT_EQ(cell(1, TKaraokeModel::ColNid), u"202"_s);
    pressCell(1, TKaraokeModel::ColNid);
    EXPECT_EQ(cell(1, TKaraokeModel::ColNid), u"202 ♥"_s);
    EXPECT_EQ(favouriteOf(202), u"y"_s);
    pressCell(1, TKaraokeModel::ColNid);
    EXPECT_EQ(cell(1, TKaraokeModel::ColNid), u"202"_s);
    EXPECT_EQ(favouriteOf(202), u"n"_s);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(KaraokeWindowTest, ASongFileLockedByAnotherProgramLeavesTheWindowAnswering)
{
    // As in the history window, a second connection takes an exclusive lock on the song file with
    // the nodes store's key. The status must name the file, the row count must stay, the model
    // must stop after the failed read and no dialog message may be added.
    Statement::SetBusyWait([](int) {});
    const int before = model()->rowCount();
    const qsizetype messages = dialogs.messages.size();
    TMivoDatabase other;
    other.setFileName(DictFileName(u"karaoke"_s));
    other.setKey(stores->nodes().key());
    other.Exec(u"BEGIN EXCLUSIVE"_s);

    QTest::keyClicks(form->EditFullSearch(), u"tinh"_s);
    EXPECT_TRUE(form->statusText().contains(u"(karaoke.dic) đang bị một chương trình khác giữ"_s))
        << form->statusText().toStdString();
    EXPECT_EQ(model()->rowCount(), before);

    // Painting with nothing cached reads one row, fails, and stops reading.
    model()->cache().clear();
    paintGrid(form.get(), grid(), model()->rowCount());
    EXPECT_EQ(model()->fetchCount(), 0);
    EXPECT_EQ(cell(0, TKaraokeModel::ColTitle), QString());
    EXPECT_EQ(dialogs.messages.size(), messages);

    other.Exec(u"COMMIT"_s);
    other.Close();
    // The default busy handler is restored before FilterResult reruns "tinh", which must now list
    // some songs but fewer than all.
    Statement::SetBusyWait({});
    form->FilterResult();
    const int found = model()->rowCount();
    EXPECT_GT(found, 0);
    EXPECT_LT(found, before);
    EXPECT_TRUE(QRegularExpression(
                    u"^%1 bài hát \\(có chứa \"tinh\"\\) được tìm trong \\d+ ms$"_s.arg(found))
                    .match(form->statusText())
                    .hasMatch())
        << form->statusText().toStdString();
    paintGrid(form.get(), grid(), found);
    EXPECT_GT(model()->fetchCount(), 0);
    EXPECT_FALSE(cell(0, TKaraokeModel::ColTitle).isEmpty());
}

TEST_F(KaraokeWindowTest, PressOnTheTitleOpensTheSongPage)
{
    // "doi" matches only song 1234, through its unaccented title and body. Pressing its title must
    // hand the opener one URL on the service host, with path "/addon/song.php" and exactly four
    // query items: the nid, the favourite flag, the unaccented title and the composer.
    typeInto(form->EditFullSearch(), u"doi"_s);
    ASSERT_EQ(model()->rowCount(), 1);
    pressCell(0, TKaraokeModel::ColTitle);
    ASSERT_EQ(opened.size(), 1);
    const QUrl url = opened.first();
    EXPECT_EQ(url.host(), u"127.0.0.1"_s);
    EXPECT_EQ(url.path(), u"/addon/song.php"_s);
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(u"nid"_s), u"1234"_s);
    EXPECT_EQ(query.queryItemValue(u"f"_s), u"n"_s);
    // The "&" of the title is part of the value, not a new parameter.
    EXPECT_EQ(query.queryItemValue(u"q"_s, QUrl::FullyDecoded), u"Tinh & doi"_s);
    EXPECT_EQ(query.queryItemValue(u"c"_s, QUrl::FullyDecoded), u"Pham Duy"_s);
    EXPECT_TRUE(url.toString(QUrl::FullyEncoded).contains(u"%26"_s))
        << url.toString(QUrl::FullyEncoded).toStdString();
    EXPECT_EQ(query.queryItems().size(), 4);

    // Without a service address nothing opens, and the window says why.
    fx->writeSetting(u"Settings"_s, u"ServiceUrl"_s, QString());
    // The setting is changed after the form opened, so the press must read it anew.
    pressCell(0, TKaraokeModel::ColTitle);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(form->statusText().contains(u"ServiceUrl"_s)) << form->statusText().toStdString();
}

TEST_F(KaraokeWindowTest, FavouritesAreBackedUpAndComeBackToAReplacedFile)
{
    // Row 0 is 101. After the press, 101 and 305 are favourites, and closing the form writes them
    // as a comma-led list to the FavSongs setting.
    pressCell(0, TKaraokeModel::ColNid); // 101 becomes a favourite, 305 is one
    form->close();
    EXPECT_EQ(settings::FavSongs(), u",101,305"_s);
    form.reset();

    // A new song file without favourites, as an update would bring.
    stores->CloseStores();
    // The stores are closed first so the song file can be removed. The replacement stores every
    // favourite as "n" and is not listed.
    ASSERT_TRUE(QFile::remove(DictFileName(u"karaoke"_s)));
    fx->addDictionary({.name = u"karaoke"_s,
                       .entries = songEntries(false),
                       .layout = mivo::test::NodesLayout::Karaoke,
                       .listed = false});
    dialogs.show(stores->ReopenStores());
    ASSERT_EQ(nodesValue(u"SELECT count(*) FROM karaoke.nodes WHERE favourite = 'y'"_s), u"0"_s);

    // Opening the form must copy the backed-up favourites into the new file.
    openForm();
    EXPECT_EQ(favouriteOf(101), u"y"_s);
    EXPECT_EQ(favouriteOf(305), u"y"_s);
    EXPECT_EQ(nodesValue(u"SELECT count(*) FROM karaoke.nodes WHERE favourite = 'y'"_s), u"2"_s);
    form->cmbFavourite()->setCurrentIndex(1);
    EXPECT_EQ(listedNids(), (std::set<QString>{u"101"_s, u"305"_s}));

    // With favourites in the file, the backup is not applied again.
    pressCell(0, TKaraokeModel::ColNid);
    // Unmarking 101 leaves ",305" in the setting, and reopening does not bring 101 back.
    EXPECT_EQ(favouriteOf(101), u"n"_s);
    form->close();
    EXPECT_EQ(settings::FavSongs(), u",305"_s);
    form.reset();
    openForm();
    EXPECT_EQ(favouriteOf(101), u"n"_s);
}

// ---- Opened from the main window ---------------------------------------------

class ListWindowsFromMainTest : public ListBrowserTest
{
protected:
    template <typename Window> static QList<Window*> openWindows()
    {
        // Collects the visible top-level windows of one type through qobject_cast.
        QList<Window*> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<Window*>(w); window && window->isVisible())
                windows.append(window);
        }
        return windows;
    }
};

TEST_F(ListWindowsFromMainTest, PageCommandAndMenuOpenANewWindowEachTime)
{
    // The main form is not shown, and page commands go through its definition window's click
    // handler. Each "mivo_3000" command must open one more vocabulary window, with the text after
    // a single "|" as its search. "mivo_3000|house" searches "house", while two bars or none give
    // an empty search and the full list.
    auto form = std::make_unique<TMainForm>(*stores, dialogs);
    struct Case
    {
        QString command;
        QString searchText;
    };
    const Case cases[] = {
        {u"mivo_3000|house"_s, u"house"_s},
        {u"mivo_3000|o'clock"_s, u"o'clock"_s},
        {u"mivo_3000|a|b"_s, QString()},
        {u"mivo_3000"_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        // Windows from earlier cases stay open, so the count is compared with the count before the
        // command.
        const qsizetype before = openWindows<TCommonForm>().size();
        form->definitionWindow()->Document_OnMouseClick(c.command);
        const QList<TCommonForm*> windows = openWindows<TCommonForm>();
        ASSERT_EQ(windows.size(), before + 1);
        TCommonForm* opened = nullptr;
        // The new window is found by its search text and the row count that text should give.
        for (TCommonForm* w : windows) {
            if (w->EditFullSearch()->text() == c.searchText &&
                w->model()->rowCount() == expectedCommons(c.searchText))
                opened = w;
        }
        EXPECT_NE(opened, nullptr);
    }

    QAction* karaoke = form->findChild<QAction*>(u"mnuKaraoke"_s);
    ASSERT_NE(karaoke, nullptr);
    EXPECT_TRUE(karaoke->isVisible());
    ASSERT_TRUE(karaoke->isEnabled());
    // Triggering the menu item twice must open two song windows.
    karaoke->trigger();
    karaoke->trigger();
    const QList<TKaraokeForm*> songs = openWindows<TKaraokeForm>();
    ASSERT_EQ(songs.size(), 2);
    EXPECT_EQ(songs.first()->model()->rowCount(), int(namedSongs().size()) + kGeneratedSongs);

    // Closing the main window closes the list windows.
    form.reset();
    EXPECT_TRUE(openWindows<TCommonForm>().isEmpty());
    EXPECT_TRUE(openWindows<TKaraokeForm>().isEmpty());

    // Without the song file the menu item is hidden.
    stores->CloseStores();
    // The song file is moved aside between a close and a reopen of the stores, so the new main
    // form hides the menu item. The file is moved back at the end.
    const QString songFile = DictFileName(u"karaoke"_s);
    ASSERT_TRUE(QFile::rename(songFile, songFile + u".away"_s));
    dialogs.show(stores->ReopenStores());
    form = std::make_unique<TMainForm>(*stores, dialogs);
    EXPECT_FALSE(form->findChild<QAction*>(u"mnuKaraoke"_s)->isVisible());
    form.reset();
    // The stores are closed again before the file gets its name back.
    stores->CloseStores();
    ASSERT_TRUE(QFile::rename(songFile + u".away"_s, songFile));
}

} // namespace
