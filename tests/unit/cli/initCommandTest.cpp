/*
 * Runs init from an empty temporary working folder with an empty name, a blank name and three
 * spellings of the root folder. Each must be refused as a usage error: exit code 2, one stderr
 * line starting with the matching message, nothing on stdout, and the working folder left empty.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Names that end as the root folder are refused before anything is written,
// and nothing lands in the folder the command runs in either.
TEST(InitCommandTest, RefusesAnEmptyNameAndTheRootFolder)
{
    QTemporaryDir cwd;
    ASSERT_TRUE(cwd.isValid());
    // "//" and "/tmp/.." both lead to the root, so the refusal must depend on where a path leads,
    // not on its spelling.
    const struct
    {
        QString dir;
        QString message;
    } cases[] = {
        {u""_s, u"Tên thư mục trống."_s},
        {u"   "_s, u"Tên thư mục trống."_s},
        {u"/"_s, u"Không tạo thư mục chương trình ở thư mục gốc"_s},
        {u"//"_s, u"Không tạo thư mục chương trình ở thư mục gốc"_s},
        {u"/tmp/.."_s, u"Không tạo thư mục chương trình ở thư mục gốc"_s},
    };
    for (const auto& c : cases) {
        QProcess p;
        p.setWorkingDirectory(cwd.path());
        p.start(QStringLiteral(MIVO_CLI_PATH), {u"init"_s, c.dir});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 2) << '"' << c.dir.toStdString() << "\" " << err.toStdString();
        EXPECT_TRUE(err.startsWith(c.message)) << err.toStdString();
        EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
        EXPECT_EQ(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList())
            << '"' << c.dir.toStdString() << '"';
    }
}

} // namespace
