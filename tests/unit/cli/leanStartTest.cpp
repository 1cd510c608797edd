// mivo-cli starts with Qt Core and the stores only: the GUI, sound, speech and
// network libraries are loaded by mivo-cli-media, the import readers' ones by
// mivo-cli-import, for the commands that use them. The dynamic loader names
// every object it maps (LD_DEBUG=files).

#include "cliRunner.h"
#include "fixtureBuilder.h"
#include "qStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

struct TracedRun
{
    int exitCode = -1;
    QString out;
    QString err;
    QStringList objects; // every shared object the loader mapped, by file name
};

// Runs program with args, the loader's file trace written under a temporary
// folder (one file per process, so a hand-over shows up as a second trace).
TracedRun runTraced(const QString& program, const QStringList& args)
{
    QTemporaryDir traces;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LD_DEBUG"_s, u"files"_s);
    env.insert(u"LD_DEBUG_OUTPUT"_s, traces.filePath(u"ld"_s));
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    TracedRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    static const QRegularExpression file(u"file=(\\S+)"_s);
    for (const QFileInfo& trace : QDir(traces.path()).entryInfoList(QDir::Files)) {
        QFile in(trace.filePath());
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(in.readAll());
        for (const QRegularExpressionMatch& m : file.globalMatch(text))
            r.objects.append(QFileInfo(m.captured(1)).fileName());
    }
    r.objects.removeDuplicates();
    return r;
}

// Libraries a lookup must not pay for.
QStringList heavyObjects(const QStringList& objects)
{
    static const QRegularExpression heavy(
        u"^lib(Qt6(Gui|Widgets|Network|Multimedia|TextToSpeech|WebEngine\\w*|DBus|Quick\\w*)|"
        u"X11|xcb|EGL|GL\\w*|pulse|asound|gst\\w*|proxy|gssapi_krb5|fontconfig|freetype|"
        u"gumbo|freexl|zip|lzo2|xxhash)\\b"_s);
    QStringList found;
    for (const QString& o : objects) {
        if (heavy.match(o).hasMatch())
            found.append(o);
    }
    return found;
}

class LeanStartTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fx = std::make_unique<FixtureBuilder>();
        fx->writeUserFiles();
        fx->addDictionary({.name = u"AVA"_s,
                           .entries = {{.title = u"house"_s, .body = u"<p>ngôi nhà</p>"_s}},
                           .built_in = 1,
                           .ord = 1});
        fx->addDictionary(
            {.name = u"Cá nhân"_s, .entries = {{.title = u"mivo"_s}}, .built_in = 1, .ord = 2});
        fx->writeMainStore();
    }
    static void TearDownTestSuite() { fx.reset(); }
    void SetUp() override { fx->activate(); }

    static std::unique_ptr<FixtureBuilder> fx;
};

std::unique_ptr<FixtureBuilder> LeanStartTest::fx;

TEST_F(LeanStartTest, CommandsWithoutSoundOrNetworkLoadNoneOfTheirLibraries)
{
    const QString folder = fx->programFolder();
    struct Case
    {
        QStringList args;
        QString expectedOut;
    };
    const QList<Case> cases = {
        {{u"--version"_s}, u"mivo-cli "_s},
        {{u"--program-dir"_s, folder, u"lookup"_s, u"house"_s, u"--dict"_s, u"AVA"_s},
         u"AVA: house"_s},
        {{u"--program-dir"_s, folder, u"lookup"_s, u"house"_s}, u"AVA: house"_s},
        {{u"--program-dir"_s, folder, u"help"_s, u"play"_s}, u"mivo-cli play WORD"_s},
        {{u"--program-dir"_s, folder, u"info"_s}, folder},
    };
    for (const Case& c : cases) {
        const TracedRun run = runTraced(QStringLiteral(MIVO_CLI_PATH), c.args);
        const std::string shown = c.args.join(u' ').toStdString();
        EXPECT_EQ(run.exitCode, 0) << shown << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(c.expectedOut)) << shown << ": " << run.out.toStdString();
        // The trace really lists what was loaded: Qt Core at least.
        EXPECT_TRUE(run.objects.contains(u"libQt6Core.so.6"_s))
            << shown << ": " << run.objects.join(u' ').toStdString();
        const QStringList heavy = heavyObjects(run.objects);
        EXPECT_TRUE(heavy.isEmpty()) << shown << " loaded " << heavy.join(u' ').toStdString();
    }
}

// play, speak and translate are handed to mivo-cli-media, which does load them.
TEST_F(LeanStartTest, MediaCommandsRunInTheMediaProgram)
{
    const TracedRun run =
        runTraced(QStringLiteral(MIVO_CLI_PATH),
                  {u"--program-dir"_s, fx->programFolder(), u"translate"_s, u"xin chào"_s});
    // No key configured: the translation client's own answer, with its exit code.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"TranslateApiKey"_s)) << run.err.toStdString();
    EXPECT_TRUE(run.objects.contains(u"libQt6Network.so.6"_s))
        << run.objects.join(u' ').toStdString();
    EXPECT_TRUE(run.objects.contains(u"libQt6Multimedia.so.6"_s))
        << run.objects.join(u' ').toStdString();
}

// A copy of mivo-cli without the programs beside it: the other commands work,
// the handed ones say what is missing instead of failing silently.
TEST_F(LeanStartTest, MissingProgramIsReported)
{
    QTemporaryDir bin;
    const QString cli = bin.filePath(u"mivo-cli"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(MIVO_CLI_PATH), cli));
    const QString folder = fx->programFolder();

    const TracedRun lookup = runTraced(cli, {u"--program-dir"_s, folder, u"lookup"_s, u"house"_s});
    EXPECT_EQ(lookup.exitCode, 0) << lookup.err.toStdString();

    const QList<QStringList> cases = {{u"play"_s, u"mivo-cli-media"_s},
                                      {u"speak"_s, u"mivo-cli-media"_s},
                                      {u"translate"_s, u"mivo-cli-media"_s},
                                      {u"import"_s, u"mivo-cli-import"_s}};
    for (const QStringList& c : cases) {
        const TracedRun run = runTraced(cli, {u"--program-dir"_s, folder, c[0], u"house"_s});
        EXPECT_EQ(run.exitCode, 3) << c[0].toStdString();
        EXPECT_TRUE(run.err.contains(bin.filePath(c[1]))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(u"cài lại Mivo"_s)) << run.err.toStdString();
    }
}

} // namespace
