/*
 * Runs the real import command against a fixture program folder that starts with only the personal
 * dictionary, and checks the results from outside. It looks at exit codes, stdout and stderr, the
 * files in the dictionary folder, and the rows of the main store's dicts table opened with the
 * fixture key. The cases cover the dictionary limit, removal of leftover .part files by age and by
 * whether a writer holds them, stopping an import by SIGTERM or SIGKILL, and workbook imports in
 * three formats. Each test calls writeMainStore before the program runs, so that the catalogue it
 * reads matches the files laid out.
 */
#include "cliRunner.h"
#include "fixtureBuilder.h"
#include "workbookWriter.h"

#include "import/sheetImport.h"

#include "store/catalogue.h"
#include "store/mivoDatabase.h"
#include "store/storeFiles.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// A program folder holding the personal dictionary only.
class ImportCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.writeUserFiles();
        // The returned path is the personal dictionary file; a later test copies it to fill the
        // dictionary list.
        personal = fx.addDictionary({.name = u"Cá nhân"_s,
                                     .entries = {{.title = u"mivo"_s, .body = u"<p>x</p>"_s}},
                                     .built_in = 1});
    }

    QString writeSource(const QString& name, const QByteArray& content)
    {
        return fx.writeRawFile(u"sources/"_s + name, content);
    }

    QStringList importArgs(const QString& name, const QString& source) const
    {
        return {u"import"_s, u"--format"_s, u"tab"_s, u"--name"_s, name, source};
    }

    // Opens the main store afresh with the fixture key on every call, so it sees what the separate
    // process committed. It returns the count as text, "0" or "1" in these tests.
    QString catalogueCount(const QString& name)
    {
        TMivoDatabase db;
        db.setFileName(fx.dicFolder() + u"mivo.dic"_s);
        db.setKey(fx.key());
        return db.QueryValue(u"SELECT count(*) FROM dicts WHERE name = ?"_s, {name});
    }

    // The pattern also matches journal files such as "Older.dic.part-zz9-journal", so an empty
    // result covers those too.
    QStringList partFiles() const
    {
        return QDir(fx.dicFolder()).entryList({u"*.part-*"_s}, QDir::Files);
    }

    FixtureBuilder fx;
    QString personal;
};

TEST_F(ImportCommandTest, AFullDictionaryListRefusesTheImportBeforeWriting)
{
    fx.writeMainStore();
    TMivoDatabase probe;
    probe.setFileName(fx.dicFolder() + u"mivo.dic"_s);
    probe.setKey(fx.key());
    ASSERT_EQ(probe.QueryValue(u"SELECT 1"_s), u"1"_s);
    // The "SELECT 1" probe above confirms the key opens the store before DictionaryLimit reads
    // from it. With the personal dictionary as entry 1, the copies D2 to Dlimit bring the list to
    // exactly limit entries; for example, limit 5 adds D2, D3, D4 and D5.
    const int limit = DictionaryLimit(probe);
    ASSERT_GT(limit, 1);
    // Copies of one dictionary file fill the list up to the limit.
    for (int i = 2; i <= limit; ++i) {
        const QString name = u"D"_s + QString::number(i);
        ASSERT_TRUE(QFile::copy(personal, fx.dicFolder() + name + u".dic"_s));
        fx.addCatalogueRow({.name = name});
    }
    // Rewritten so the store holds the catalogue rows just added.
    fx.writeMainStore();
    const QStringList filesBefore = QDir(fx.dicFolder()).entryList(QDir::Files);

    const CliResult r =
        RunCli(fx.programFolder(), importArgs(u"Mới"_s, writeSource(u"t.txt"_s, "a\tb\n")));
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
    EXPECT_TRUE(
        r.err.contains(u"Bạn chỉ được sử dụng tối đa "_s + QString::number(limit) + u" từ điển"_s))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    // An unchanged file list and zero catalogue rows show that the refusal came before anything
    // was written.
    EXPECT_EQ(QDir(fx.dicFolder()).entryList(QDir::Files), filesBefore);
    EXPECT_EQ(catalogueCount(u"Mới"_s), u"0"_s);

    // A hidden dictionary frees its place: the same import goes through.
    TMivoDatabase main;
    main.setFileName(fx.dicFolder() + u"mivo.dic"_s);
    main.setKey(fx.key());
    // Only visible dictionaries count against the limit, as the successful retry shows. The store
    // is closed before the program runs, so the change is on disk.
    main.Exec(u"UPDATE dicts SET visible = 0 WHERE name = 'D2'"_s);
    main.Close();
    const CliResult again =
        RunCli(fx.programFolder(), importArgs(u"Mới"_s, writeSource(u"t.txt"_s, "a\tb\n")));
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(catalogueCount(u"Mới"_s), u"1"_s);
}

TEST_F(ImportCommandTest, StaleTemporaryFilesGoAtTheNextImportFreshOnesStay)
{
    fx.writeMainStore();
    const QDateTime now = QDateTime::currentDateTime();
    // The ages straddle the cleanup age: files 11 minutes and 3 days old must go, while those 9
    // minutes and 0 seconds old stay. The 9-minute file is also held below, like a running
    // writer's.
    const struct
    {
        QString file;
        int ageSeconds;
        bool kept;
    } cases[] = {
        {u"Old.dic.part-1a2b"_s, 11 * 60, false},
        {u"Older.dic.part-zz9-journal"_s, 3 * 24 * 3600, false},
        {u"Running.dic.part-3c4d"_s, 9 * 60, true},
        {u"Fresh.dic.part-5e6f"_s, 0, true},
    };
    for (const auto& c : cases) {
        QFile f(fx.dicFolder() + c.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("half a dictionary"), 17);
        // Flushed before the time is set, so the buffered write cannot move the modification time
        // forward again.
        f.flush();
        ASSERT_TRUE(f.setFileTime(now.addSecs(-c.ageSeconds), QFileDevice::FileModificationTime));
    }
    // The running import's writer holds its file, as writers do.
    const int running = HoldTemporaryFile(fx.dicFolder() + u"Running.dic.part-3c4d"_s);
    ASSERT_GE(running, 0);
    const CliResult r =
        RunCli(fx.programFolder(), importArgs(u"Tab"_s, writeSource(u"t.txt"_s, "a\tb\n")));
    // Released only after the run has ended, so the hold was in place for the whole cleanup.
    ReleaseTemporaryFile(running);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const auto& c : cases)
        EXPECT_EQ(QFile::exists(fx.dicFolder() + c.file), c.kept) << c.file.toStdString();
}

TEST_F(ImportCommandTest, TerminationStopsTheImportAndLeavesNothing)
{
    fx.writeMainStore();
    QByteArray tab;
    // About 600000 generated lines make the import long enough to be caught while its part file
    // exists.
    for (int i = 0; i < 600000; ++i)
        tab += "word" + QByteArray::number(i) + "\tmeaning number " + QByteArray::number(i) +
               " of a long generated dictionary\n";
    const QString source = writeSource(u"big.txt"_s, tab);

    QProcess p;
    p.setProgram(QStringLiteral(MIVO_CLI_PATH));
    p.setArguments(QStringList{u"--program-dir"_s, fx.programFolder()} +
                   importArgs(u"Big"_s, source));
    p.start();
    ASSERT_TRUE(p.waitForStarted());
    // The writer's temporary file shows that entries are being written.
    QElapsedTimer waited;
    waited.start();
    // Polls every 2 ms for at most 30 s, and gives up early if the process ends on its own.
    while (partFiles().isEmpty() && p.state() == QProcess::Running && waited.elapsed() < 30000)
        QThread::msleep(2);
    ASSERT_FALSE(partFiles().isEmpty()) << "the import ended before it could be stopped";
    // terminate sends SIGTERM. The normal exit with a nonzero code checked below shows that the
    // program handled the signal and cleaned up, rather than being killed by it.
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(60000));

    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(err.contains(u"Đã dừng nhập từ điển."_s)) << err.toStdString();
    EXPECT_EQ(partFiles(), QStringList());
    EXPECT_FALSE(QFile::exists(fx.dicFolder() + u"Big.dic"_s));
    EXPECT_EQ(catalogueCount(u"Big"_s), u"0"_s);
}

// A writer killed outright (SIGKILL: no handler runs) leaves its part file;
// the next start removes it, while a part another import is still writing
// stays.
TEST_F(ImportCommandTest, AKilledImportsPartGoesAtTheNextStart)
{
    fx.writeMainStore();
    QByteArray tab;
    for (int i = 0; i < 600000; ++i)
        tab += "word" + QByteArray::number(i) + "\tmeaning number " + QByteArray::number(i) +
               " of a long generated dictionary\n";
    const QString source = writeSource(u"big.txt"_s, tab);
    // Starts an import and returns the name of the part file it created, found by comparing the
    // folder before and after. It returns an empty string if no file appeared within 60 s or the
    // process ended first.
    const auto startImport = [&](QProcess& p, const QString& name) {
        const QStringList before = partFiles();
        p.setProgram(QStringLiteral(MIVO_CLI_PATH));
        p.setArguments(QStringList{u"--program-dir"_s, fx.programFolder()} +
                       importArgs(name, source));
        p.start();
        // The loop below polls while the process runs; one still starting would end it.
        p.waitForStarted(60000);
        QElapsedTimer waited;
        waited.start();
        while (partFiles().size() == before.size() && p.state() == QProcess::Running &&
               waited.elapsed() < 60000)
            QThread::msleep(2);
        const QStringList after = partFiles();
        for (const QString& f : after) {
            if (!before.contains(f))
                return f;
        }
        return QString();
    };
    // Moves a file's modification time back by the given number of seconds. Returns false if the
    // file cannot be opened or its time cannot be set.
    const auto ageBy = [&](const QString& file, int seconds) {
        QFile f(fx.dicFolder() + file);
        return f.open(QIODevice::ReadWrite) &&
               f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                             QFileDevice::FileModificationTime);
    };

    QProcess killed;
    const QString left = startImport(killed, u"Killed"_s);
    ASSERT_FALSE(left.isEmpty()) << "the import ended before it could be killed: "
                                 << killed.readAllStandardError().toStdString();
    // kill sends SIGKILL, so no handler runs and the part file stays behind, as the next assertion
    // requires.
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(60000));
    ASSERT_EQ(partFiles(), QStringList{left});

    QProcess running;
    const QString written = startImport(running, u"Running"_s);
    ASSERT_FALSE(written.isEmpty());
    // Older than the moment a writer needs to take hold of its file.
    ASSERT_TRUE(ageBy(left, 60));
    ASSERT_TRUE(ageBy(written, 60));

    // A start of any command, info here, runs the cleanup. Both parts are equally old, so only
    // whether a writer still holds the file can separate them.
    const CliResult info = RunCli(fx.programFolder(), {u"info"_s});
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_FALSE(QFile::exists(fx.dicFolder() + left));
    // If the running import has already finished, its part is rightly gone, so this is only
    // checked while that import runs.
    EXPECT_TRUE(QFile::exists(fx.dicFolder() + written) || running.state() != QProcess::Running);
    ASSERT_TRUE(running.waitForFinished(120000));
    EXPECT_EQ(running.exitCode(), 0) << running.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(fx.dicFolder() + u"Running.dic"_s));
    EXPECT_EQ(partFiles(), QStringList());
}

// The terminal imports a workbook into "Cá nhân" as the manager window does:
// the same rules, the same messages, and the words are found afterwards.
TEST_F(ImportCommandTest, AWorkbookFillsThePersonalDictionary)
{
    fx.writeMainStore();
    const QList<TestSheet> sheets = {
        {u"Thiếu"_s, {{u"word"_s, u"meaning"_s}, {u"bỏ"_s, u"không nhập"_s}}},
        {u"Động vật"_s,
         {{u"word"_s, u"meaning"_s, u"phonetic"_s, u"pos"_s},
          {u"mèo"_s, u"cat"_s, u"mɛw"_s, u"n"_s},
          {u"mivo"_s, u"từ điển"_s, QJsonValue()}}}};
    // The same two sheets are written in each format and imported into the one fixture, so the
    // counts carry over between passes.
    for (const QString& format : {u"xls"_s, u"xlsx"_s, u"ods"_s}) {
        SCOPED_TRACE(format.toStdString());
        const QString path = fx.root() + u"sources/words."_s + format;
        QDir().mkpath(fx.root() + u"sources"_s);
        ASSERT_EQ(WriteWorkbook(format, path, sheets), QString());
        const CliResult r = RunCli(fx.programFolder(), {u"import"_s, u"--format"_s, format, path});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The first import adds "mèo"; the later ones find it there.
        const bool first = format == u"xls"_s;
        EXPECT_TRUE(r.out.contains(u"Từ mới: "_s + (first ? u"1"_s : u"0"_s)))
            << r.out.toStdString();
        // mivo is already in the personal dictionary from SetUp, so the xls pass counts 1
        // duplicate. The xlsx and ods passes also find mèo there, so they count 2.
        EXPECT_TRUE(r.out.contains(u"Từ bị trùng (và được cập nhật dữ liệu): "_s +
                                   (first ? u"1"_s : u"2"_s)))
            << r.out.toStdString();
        // The sheet "Thiếu" lacks the phonetic column. The shared message uses "\n\r" breaks while
        // the terminal prints "\n", hence the replace.
        EXPECT_TRUE(r.err.contains(
            MissingColumnMessage(u"Thiếu"_s, u"phonetic"_s).replace(u"\n\r"_s, u"\n"_s)))
            << r.err.toStdString();
        const CliResult found = RunCli(fx.programFolder(), {u"lookup"_s, u"mèo"_s});
        EXPECT_TRUE(found.out.contains(u"Cá nhân: mèo"_s)) << found.out.toStdString();
        // "bỏ" appears only on the refused sheet, so a lookup must find nothing.
        EXPECT_TRUE(RunCli(fx.programFolder(), {u"lookup"_s, u"bỏ"_s}).out.isEmpty());
    }

    // A workbook whose only sheet cannot be imported is no success.
    const QString onlyBad = fx.root() + u"sources/bad.xlsx"_s;
    ASSERT_EQ(WriteWorkbook(u"xlsx"_s, onlyBad, {sheets.first()}), QString());
    const CliResult bad =
        RunCli(fx.programFolder(), {u"import"_s, u"--format"_s, u"xlsx"_s, onlyBad});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_FALSE(bad.out.contains(u"Từ mới"_s)) << bad.out.toStdString();
    EXPECT_TRUE(bad.err.contains(u"Không có sheet nào nhập được. Từ điển \"Cá nhân\" không thay "
                                 u"đổi."_s))
        << bad.err.toStdString();

    const QString missing = fx.root() + u"sources/none.xlsx"_s;
    const CliResult r =
        RunCli(fx.programFolder(), {u"import"_s, u"--format"_s, u"xlsx"_s, missing});
    EXPECT_EQ(r.exitCode, 1);
    // The whole trimmed stderr is compared, including the path as given.
    EXPECT_EQ(r.err.trimmed(),
              u"Không thể kết nối tới file Excel: "_s + missing + u"\nKhông có file này."_s);
}

} // namespace
