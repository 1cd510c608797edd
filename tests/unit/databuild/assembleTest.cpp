#include "dataBuildError.h"
#include "databuildTestHelpers.h"
#include "grammarBuilder.h"
#include "programFolderAssembler.h"

#include "store/dictionaryWriter.h"
#include "store/statement.h"
#include "store/storeFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::databuild;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// Ready-made inputs of an assembly: dictionaries with n entries, a
// vocabulary file, a sound store, a theme folder and a notice.
class AssembleTest : public ::testing::Test
{
protected:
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
        CreateVocabularyFile(inputs.filePath(u"Vocabulary.dat"_s), fx.key(), {u"house"_s});
        writeAll(inputs.filePath(u"mivo_us.snd"_s), "sounds");
        QDir().mkpath(inputs.filePath(u"theme/images"_s));
        writeAll(inputs.filePath(u"theme/images/a.png"_s), "png");
        writeAll(inputs.filePath(u"NOTICE"_s), "notice");
        ava = dictionary(u"AVA"_s, 3);
        anhAnh = dictionary(u"Anh Anh"_s, 2);
        grammar = dictionary(u"grammar"_s, 1);
    }

    ProgramFolderPlan plan() const
    {
        ProgramFolderPlan p;
        p.programDir = fx.programFolder();
        p.dictionaries = {{u"AVA"_s, ava},
                          {u"Anh Anh"_s, anhAnh},
                          {u"Cá nhân"_s, QString(), true},
                          {u"grammar"_s, grammar}};
        p.vocabulary = inputs.filePath(u"Vocabulary.dat"_s);
        p.sound = inputs.filePath(u"mivo_us.snd"_s);
        p.themes = inputs.filePath(u"theme"_s);
        p.files = {{u"licences/x/NOTICE"_s, inputs.filePath(u"NOTICE"_s)}};
        return p;
    }

    void TearDown() override
    {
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
    AssembleProgramFolder(plan(), fx.key());
    const QString dic = fx.programFolder() + u"dic/"_s;
    EXPECT_EQ(readAll(dic + u"Vocabulary.dat"_s), readAll(inputs.filePath(u"Vocabulary.dat"_s)));
    EXPECT_EQ(readAll(fx.programFolder() + u"mivo_us.snd"_s), "sounds");
    EXPECT_FALSE(QFile::exists(dic + u"mivo_us.snd"_s));
    EXPECT_EQ(readAll(fx.programFolder() + u"themes/classic/images/a.png"_s), "png");
    EXPECT_EQ(readAll(fx.programFolder() + u"licences/x/NOTICE"_s), "notice");

    ASSERT_TRUE(stores.OpenStores(dialogs));
    TNodesDatabase& db = stores.nodes();
    EXPECT_EQ(db.QueryValue(u"SELECT group_concat(did || ':' || name || ':' || built_in || ':' || "
                            u"num || ':' || visible || ':' || ord, '|') FROM dicts"_s),
              u"1:AVA:0:3:1:1|2:Anh Anh:0:2:1:2|3:Cá nhân:1:0:1:3|4:grammar:0:1:1:4"_s);
    EXPECT_EQ(db.CurrentDictionary(), u"Auto"_s);
    QStringList names;
    for (const TDictRec& r : DictionaryList())
        names.append(r.name);
    EXPECT_EQ(names, (QStringList{u"AVA"_s, u"Anh Anh"_s, u"Cá nhân"_s, u"grammar"_s}));
    for (const QString& n : names)
        EXPECT_TRUE(db.IsAttached(n)) << n.toStdString();
    EXPECT_EQ(db.QueryValue(u"SELECT count(*) FROM \"Cá nhân\".nodes"_s), u"0"_s);
    EXPECT_EQ(stores.histories().QueryValue(u"SELECT count(*) FROM histories"_s), u"0"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT count(*) FROM Learned.words"_s), u"0"_s);
}

TEST_F(AssembleTest, AssemblingAgainReplacesEverythingItWrites)
{
    ProgramFolderPlan p = plan();
    AssembleProgramFolder(p, fx.key());
    // Leftovers of a run of the program and newer inputs.
    const QString dic = fx.programFolder() + u"dic/"_s;
    {
        TMivoDatabase history;
        history.setFileName(dic + u"history.dat"_s);
        history.setKey(fx.key());
        history.Open();
        history.Exec(u"INSERT INTO histories (title) VALUES ('old')"_s);
    }
    p.dictionaries[0].source = dictionary(u"AVA"_s, 5);
    p.dictionaries.removeAt(3);
    p.vocabulary = inputs.filePath(u"Vocabulary2.dat"_s);
    CreateVocabularyFile(p.vocabulary, fx.key(), {u"house"_s, u"tree"_s});

    AssembleProgramFolder(p, fx.key());
    ASSERT_TRUE(stores.OpenStores(dialogs));
    EXPECT_EQ(
        stores.nodes().QueryValue(u"SELECT group_concat(name || ':' || num, '|') FROM dicts"_s),
        u"AVA:5|Anh Anh:2|Cá nhân:0"_s);
    EXPECT_EQ(stores.histories().QueryValue(u"SELECT count(*) FROM histories"_s), u"0"_s);
    EXPECT_EQ(stores.nodes().QueryValue(u"SELECT count(*) FROM Vocabulary.commons"_s), u"2"_s);
}

TEST_F(AssembleTest, RefusesMissingInputsAndReservedNames)
{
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
