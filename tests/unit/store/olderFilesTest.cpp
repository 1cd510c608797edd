#include "fixtureBuilder.h"
#include "recordingDialogs.h"
#include "storeTestHelpers.h"

#include "render/proposalBlock.h"
#include "store/catalogue.h"
#include "store/historiesDatabase.h"
#include "store/lookup.h"
#include "store/stores.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// tests/data/sqlcipher3/dic was written by an earlier build of the program on
// Debian's SQLCipher 3.4 library (`mivo-cli init`, `import --format tab --name
// Cũ` of four entries, one history row added with that library). Users have
// such files; they must open and stay writable unchanged.
TEST(OlderFilesTest, FilesOfTheSqlCipher3BuildOpenReadAndWrite)
{
    FixtureBuilder fx;
    QDir().mkpath(fx.dicFolder());
    const QDir source(QStringLiteral(MIVO_TEST_DATA_DIR "/sqlcipher3/dic"));
    const QStringList files = source.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 6);
    for (const QString& file : files)
        ASSERT_TRUE(QFile::copy(source.filePath(file), fx.dicFolder() + file))
            << file.toStdString();
    for (const QString& file : files)
        QFile::setPermissions(fx.dicFolder() + file, QFile::ReadOwner | QFile::WriteOwner);

    RecordingDialogs dialogs;
    Stores stores;
    ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(namesOf(DictionaryList()), (QStringList{u"Cá nhân"_s, u"Cũ"_s}));

    TNodeRec entry;
    LookupAuto(stores.nodes(), u"house"_s, entry);
    EXPECT_EQ(entry.dic_name, u"Cũ"_s);
    EXPECT_TRUE(entry.body.contains(u"<p>ngôi nhà; căn nhà"_s));
    // No full-text index in these files: the scan answers.
    const std::optional<QString> found = FullTextSearch(stores.nodes(), u"ngựa"_s, u"Cũ"_s);
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->contains(u"horse|Cũ"_s));

    THistoriesDatabase& history = stores.histories();
    EXPECT_EQ(history.LastTitle(), u"house"_s);
    EXPECT_EQ(history.AddHistory({.title = u"horse"_s, .dic_name = u"Cũ"_s}).id, 2);
    const QList<THistoryRec> rows = history.NewestRows(5);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).title, u"horse"_s);
    EXPECT_EQ(rows.at(1).user, u"old"_s);
    stores.CloseStores();
    DictionaryList().clear();

    // Still the same format: 1024-byte pages, as SQLCipher 3 wrote them.
    EXPECT_EQ(QFile(fx.dicFolder() + u"history.dat"_s).size() % 1024, 0);
}

} // namespace
