/*
 * Tests AssembleProgramFolder, which takes a ProgramFolderPlan of dictionaries, vocabulary, sound
 * store and extra files and writes a program folder that Stores then opens as the program would.
 * The fixture writes small keyed dictionaries and a vocabulary into a temporary input folder.
 * plan() lists them in the order the catalogue must keep. The four tests cover a first assembly, a
 * second assembly over a folder a user has changed, refusal when kept user files do not open with
 * the key, and refusal of bad plans before the catalogue is written.
 */
#include "dataBuildError.h"
#include "databuildTestHelpers.h"
#include "grammarBuilder.h"
#include "programFolderAssembler.h"

#include "store/dictionaryWriter.h"
#include "store/statement.h"
#include "store/storeFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::databuild;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// Ready-made inputs of an assembly: dictionaries with n entries, a
// vocabulary file, a sound store and a notice.
class AssembleTest : public ::testing::Test
{
protected:
    // Writes name.dic with entries titled "name 1" to "name n". The earlier file is removed first,
    // so calling it again with another count replaces that dictionary, as the tests do for AVA.
    QString dictionary(const QString& name, int entries)
    {
        const QString path = inputs.filePath(name + u".dic"_s);
        QFile::remove(path);
        DictionaryWriter w(path, fx.key());
        for (int i = 1; i <= entries; ++i) {
            TNodeRec e;
            e.title = name + u' ' + QString::number(i);
            e.body = u"<p>x</p>"_s;
            w.addEntry(e);
        }
        w.finish();
        return path;
    }

    void SetUp() override
    {
        // The vocabulary holds the single word house, which the second test finds again with its
        // learned mark.
        CreateVocabularyFile(inputs.filePath(u"Vocabulary.dat"_s), fx.key(), {u"house"_s});
        writeAll(inputs.filePath(u"mivo_us.snd"_s), "sounds");
        writeAll(inputs.filePath(u"NOTICE"_s), "notice");
        ava = dictionary(u"AVA"_s, 3);
        anhAnh = dictionary(u"Anh Anh"_s, 2);
        grammar = dictionary(u"grammar"_s, 1);
    }

    ProgramFolderPlan plan() const
    {
        ProgramFolderPlan p;
        p.programDir = fx.programFolder();
        // The third entry has no source and the true flag. It becomes catalogue row 3 with
        // built_in 1 and no shipped file, and it is the one the tests treat as the personal
        // dictionary.
        p.dictionaries = {{u"AVA"_s, ava},
                          {u"Anh Anh"_s, anhAnh},
                          {u"Cá nhân"_s, QString(), true},
                          {u"grammar"_s, grammar}};
        p.vocabulary = inputs.filePath(u"Vocabulary.dat"_s);
        p.sound = inputs.filePath(u"mivo_us.snd"_s);
        // Each extra file pairs a path relative to the program folder with the file to copy there.
        p.files = {{u"licences/x/NOTICE"_s, inputs.filePath(u"NOTICE"_s)}};
        return p;
    }

    void TearDown() override
    {
        // Closes what a test opened and empties the shared DictionaryList, so the next test starts
        // with no dictionaries listed.
        stores.CloseStores();
        DictionaryList().clear();
    }

    FixtureBuilder fx;
    QTemporaryDir inputs;
    RecordingDialogs dialogs;
    Stores stores;
    QString ava, anhAnh, grammar;
};

TEST_F(AssembleTest, ProgramFolderOpensWithTheCatalogueInPlanOrder)
{
    // A first assembly copies the vocabulary into dic/. It puts the sound store beside dic/ rather
    // than inside it, and places the notice under its planned relative path.
    AssembleProgramFolder(plan(), fx.key());
    const QString dic = fx.programFolder() + u"dic/"_s;
    EXPECT_EQ(readAll(dic + u"Vocabulary.dat"_s), readAll(inputs.filePath(u"Vocabulary.dat"_s)));
    EXPECT_EQ(readAll(fx.programFolder() + u"mivo_us.snd"_s), "sounds");
    EXPECT_FALSE(QFile::exists(dic + u"mivo_us.snd"_s));
    // The theme folder has its own writer in the build.
    EXPECT_FALSE(QFileInfo::exists(fx.programFolder() + u"themes"_s));
    EXPECT_EQ(readAll(fx.programFolder() + u"licences/x/NOTICE"_s), "notice");

    ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
    TNodesDatabase& db = stores.nodes();
    // Rows read as did:name:built_in:num:visible:ord, numbered 1 to 4 in plan order. num equals
    // each dictionary's entry count: AVA 3, Anh Anh 2, the personal one 0, grammar 1.
    EXPECT_EQ(db.QueryValue(u"SELECT group_concat(did || ':' || name || ':' || built_in || ':' || "
                            u"num || ':' || visible || ':' || ord, '|') FROM dicts"_s),
              u"1:AVA:0:3:1:1|2:Anh Anh:0:2:1:2|3:Cá nhân:1:0:1:3|4:grammar:0:1:1:4"_s);
    // With no choice stored yet, the current dictionary is Auto.
    EXPECT_EQ(db.CurrentDictionary(), u"Auto"_s);
    QStringList names;
    for (const TDictRec& r : DictionaryList())
        names.append(r.name);
    EXPECT_EQ(names, (QStringList{u"AVA"_s, u"Anh Anh"_s, u"Cá nhân"_s, u"grammar"_s}));
    for (const QString& n : names)
        EXPECT_TRUE(db.IsAttached(n)) << n.toStdString();
    // The personal dictionary, the history and the learned words all start empty.
    EXPECT_EQ(db.QueryValue(u"SELECT count(*) FROM \"Cá nhân\".nodes"_s), u"0"_s);
    EXPECT_EQ(stores.histories().QueryValue(u"SELECT count(*) FROM histories"_s), u"0"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT count(*) FROM Learned.words"_s), u"0"_s);
}

TEST_F(AssembleTest, AssemblingAgainRefreshesTheShippedFilesAndKeepsTheUsers)
{
    ProgramFolderPlan p = plan();
    AssembleProgramFolder(p, fx.key());
    const QString dic = fx.programFolder() + u"dic/"_s;
    const QString personal = dic + u"Cá nhân.dic"_s;
    const QString mine = dic + u"Mine.dic"_s;
    // What a run of the program leaves: a lookup, a learned word, an own
    // entry, a marked common word, an imported dictionary, a hidden one and
    // another current dictionary.
    {
        // One TMivoDatabase is pointed at each file in turn with setFileName and Open, writing the
        // changes a user's session would leave.
        TMivoDatabase db;
        db.setFileName(dic + u"history.dat"_s);
        db.setKey(fx.key());
        db.Open();
        db.Exec(u"INSERT INTO histories (id, title, dic_name) VALUES (1, 'house', 'AVA')"_s);
        db.setFileName(dic + u"Learned.dat"_s);
        db.Open();
        db.Exec(u"INSERT INTO words (id, dic_name, title) VALUES (1, 'AVA', 'house')"_s);
        db.setFileName(personal);
        db.Open();
        db.Exec(u"INSERT INTO nodes (title, body) VALUES ('nhà', '<p>house</p>')"_s);
        db.setFileName(dic + u"Vocabulary.dat"_s);
        db.Open();
        db.Exec(u"UPDATE commons SET learned = 'rồi' WHERE title = 'house'"_s);
        // Mine.dic is copied in as if imported. Its row uses did 7 and ord 9, leaving gaps after
        // the shipped rows.
        QFile::copy(dictionary(u"Mine"_s, 4), mine);
        db.setFileName(dic + u"mivo.dic"_s);
        db.Open();
        db.Exec(u"INSERT INTO dicts (did, name, built_in, num, visible, ord) "
                u"VALUES (7, 'Mine', 0, 4, 1, 9)"_s);
        db.Exec(u"UPDATE dicts SET visible = 0 WHERE name = 'Anh Anh'"_s);
        db.Exec(u"UPDATE config SET value = 'Mine' WHERE name = 'dic'"_s);
    }
    // Byte copies taken now show afterwards that the second assembly does not rewrite these files.
    const QByteArray history = readAll(dic + u"history.dat"_s);
    const QByteArray learned = readAll(dic + u"Learned.dat"_s);
    const QByteArray own = readAll(personal);
    ASSERT_FALSE(history.isEmpty());

    // Newer inputs: a bigger AVA, a new dictionary, grammar no longer shipped,
    // a longer vocabulary.
    p.dictionaries[0].source = dictionary(u"AVA"_s, 5);
    // Bible takes grammar's place in the plan, so grammar is no longer shipped.
    p.dictionaries[3] = {u"Bible"_s, dictionary(u"Bible"_s, 6)};
    p.vocabulary = inputs.filePath(u"Vocabulary2.dat"_s);
    CreateVocabularyFile(p.vocabulary, fx.key(), {u"house"_s, u"tree"_s});
    AssembleProgramFolder(p, fx.key());

    // History, learned words and the personal dictionary stay byte-for-byte as the user left them.
    EXPECT_EQ(readAll(dic + u"history.dat"_s), history);
    EXPECT_EQ(readAll(dic + u"Learned.dat"_s), learned);
    EXPECT_EQ(readAll(personal), own);
    ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
    TNodesDatabase& db = stores.nodes();
    // Shipped rows keep their did and ord but take new counts (AVA goes from 3 to 5), and Anh Anh
    // stays hidden. grammar keeps its row although unplanned, and Mine keeps 7 and 9. The new
    // Bible gets did 8 and ord 10, one past the highest of each, and the personal row's num now
    // counts its one user entry.
    EXPECT_EQ(db.QueryValue(u"SELECT group_concat(did || ':' || name || ':' || built_in || ':' || "
                            u"num || ':' || visible || ':' || ord, '|') FROM "
                            u"(SELECT * FROM dicts ORDER BY ord)"_s),
              u"1:AVA:0:5:1:1|2:Anh Anh:0:2:0:2|3:Cá nhân:1:1:1:3|4:grammar:0:1:1:4|"
              u"7:Mine:0:4:1:9|8:Bible:0:6:1:10"_s);
    // The user's choice of current dictionary survives the reassembly.
    EXPECT_EQ(db.CurrentDictionary(), u"Mine"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT count(*) FROM AVA.nodes"_s), u"5"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT body FROM \"Cá nhân\".nodes WHERE title = 'nhà'"_s),
              u"<p>house</p>"_s);
    // The new vocabulary merges with the kept one: house keeps its learned mark, and the new word
    // tree gets the default mark.
    EXPECT_EQ(db.QueryValue(u"SELECT group_concat(title || ':' || learned, '|') FROM "
                            u"(SELECT * FROM Vocabulary.commons ORDER BY id)"_s),
              u"house:rồi|tree:chưa"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT title FROM Learned.words"_s), u"house"_s);
    EXPECT_EQ(stores.histories().QueryValue(u"SELECT title FROM histories"_s), u"house"_s);
}

TEST_F(AssembleTest, KeptFilesThatDoNotOpenStopItBeforeAnythingIsWritten)
{
    // Each kept file in turn is swapped for data that does not open with the key: history for a
    // file made with another key, the others for 4096 bytes of x. Assembly must throw without
    // touching that file or the shipped AVA.dic, and the original bytes are then restored.
    ProgramFolderPlan p = plan();
    AssembleProgramFolder(p, fx.key());
    const QString dic = fx.programFolder() + u"dic/"_s;
    const QByteArray catalogue = readAll(dic + u"mivo.dic"_s);
    const QByteArray oldAva = readAll(dic + u"AVA.dic"_s);
    p.dictionaries[0].source = dictionary(u"AVA"_s, 5);
    for (const QString& name : {u"history.dat"_s, u"Learned.dat"_s, u"Cá nhân.dic"_s,
                                u"Vocabulary.dat"_s, u"mivo.dic"_s}) {
        const QString file = dic + name;
        const QByteArray kept = readAll(file);
        // Keyed otherwise (another pass phrase in Mivo.ini, say).
        QFile::remove(file);
        if (name == u"history.dat"_s)
            CreateHistoryFile(file, u"another key"_s);
        else
            writeAll(file, QByteArray(4096, 'x'));
        const QByteArray spoilt = readAll(file);
        EXPECT_THROW(AssembleProgramFolder(p, fx.key()), DataBuildError) << name.toStdString();
        EXPECT_EQ(readAll(file), spoilt) << name.toStdString();
        EXPECT_EQ(readAll(dic + u"AVA.dic"_s), oldAva) << name.toStdString();
        writeAll(file, kept);
    }
    // After every failure the catalogue is unchanged. With all files restored the same plan
    // succeeds, and AVA now has its 5 entries.
    EXPECT_EQ(readAll(dic + u"mivo.dic"_s), catalogue);
    AssembleProgramFolder(p, fx.key());
    EXPECT_EQ(CountEntries(dic + u"AVA.dic"_s, fx.key()), 5);
}

TEST_F(AssembleTest, RefusesMissingInputsAndReservedNames)
{
    // Each spoiler breaks one fresh plan: a missing dictionary source, the name mivo, a name
    // holding ../, no vocabulary, or an extra file whose source does not exist.
    const QList<std::function<void(ProgramFolderPlan&)>> spoilers = {
        [](ProgramFolderPlan& p) { p.dictionaries[1].source += u".missing"_s; },
        [](ProgramFolderPlan& p) { p.dictionaries[1].name = u"mivo"_s; },
        [](ProgramFolderPlan& p) { p.dictionaries[1].name = u"../x"_s; },
        [](ProgramFolderPlan& p) { p.vocabulary.clear(); },
        [](ProgramFolderPlan& p) {
            p.files.append({u"a"_s, u"/nonexistent/file"_s});
        },
    };
    for (qsizetype i = 0; i < spoilers.size(); ++i) {
        ProgramFolderPlan p = plan();
        spoilers[i](p);
        EXPECT_THROW(AssembleProgramFolder(p, fx.key()), DataBuildError) << "case " << i;
        // The catalogue is written last: a failed assembly leaves none.
        EXPECT_FALSE(QFile::exists(fx.programFolder() + u"dic/mivo.dic"_s)) << "case " << i;
    }
}

} // namespace
