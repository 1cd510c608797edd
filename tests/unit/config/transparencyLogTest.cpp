/*
 * Checks two things. First, how a transparency percentage becomes an alpha and a window opacity,
 * using a fake window that records the opacity it is given. Second, the Mivo.log writer: stamped
 * lines, setting a full file aside once it passes its limit, and silently ignoring write failures.
 * The log tests use the program-folder fixture, so the log lands at path().
 */
#include "configFixture.h"

#include "config/log.h"
#include "config/transparency.h"

#include <QDateTime>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

// Records the last opacity set. The value -1 means setOpacity was never called.
class FakeTranslucentWindow : public TransparentWindow
{
public:
    explicit FakeTranslucentWindow(bool supported) : m_supported(supported) {}
    bool supportsOpacity() const override { return m_supported; }
    void setOpacity(double value) override { opacity = value; }

    double opacity = -1;

private:
    bool m_supported;
};

TEST(TransparencyTest, PercentToAlpha)
{
    const struct
    {
        int percent;
        int alpha;
    } cases[] = {{0, 255}, {10, 229}, {70, 76}, {99, 2}, {100, 0}, {150, 0}, {-5, 255}};
    for (const auto& c : cases) {
        EXPECT_EQ(TransparencyAlpha(c.percent), c.alpha) << c.percent;
        FakeTranslucentWindow window(true);
        EXPECT_TRUE(SetWindowTransparency(window, c.percent));
        // The opacity is the alpha scaled into 0..1.
        EXPECT_DOUBLE_EQ(window.opacity, c.alpha / 255.0) << c.percent;
    }
    FakeTranslucentWindow unsupported(false);
    // An unsupported window makes the call return false without calling setOpacity.
    EXPECT_FALSE(SetWindowTransparency(unsupported, 10));
    EXPECT_EQ(unsupported.opacity, -1);
}

using LogTest = test::ProgramFolderTest;

TEST_F(LogTest, AppendsStampedLines)
{
    // Taken a second early because the stamp keeps whole seconds only.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    WriteLog(u"Error when checking and fixing Google Translate"_s);
    WriteLog(u"Lỗi thứ hai"_s);
    const QString text = QString::fromUtf8(readBytes(path(u"Mivo.log"_s)));
    const QStringList lines = text.split(u'\n');
    // Each line ends with a newline, so two entries split into three parts, the last one empty.
    ASSERT_EQ(lines.size(), 3) << text.toStdString();
    EXPECT_TRUE(lines[2].isEmpty());
    const QRegularExpression stamp(u"^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}): (.*)$"_s);
    const auto first = stamp.match(lines[0]);
    ASSERT_TRUE(first.hasMatch()) << lines[0].toStdString();
    EXPECT_EQ(first.captured(2), u"Error when checking and fixing Google Translate"_s);
    const QDateTime when = QDateTime::fromString(first.captured(1), u"yyyy-MM-dd hh:mm:ss"_s);
    EXPECT_GE(when, before.addSecs(-1));
    EXPECT_EQ(stamp.match(lines[1]).captured(2), u"Lỗi thứ hai"_s);
}

TEST_F(LogTest, AFullLogIsSetAsideOnceItPassesItsLimit)
{
    // Just over one MiB, so the existing log is already past its limit.
    const QByteArray old(1024 * 1024 + 10, 'x');
    QFile file(path(u"Mivo.log"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old);
    file.close();
    // An older Mivo.log.1 must be overwritten by the full log rather than block the move.
    ASSERT_TRUE(QFile(path(u"Mivo.log.1"_s)).open(QIODevice::WriteOnly)); // an older one
    WriteLog(u"mới"_s);
    EXPECT_EQ(readBytes(path(u"Mivo.log.1"_s)), old);
    const QByteArray now = readBytes(path(u"Mivo.log"_s));
    EXPECT_TRUE(now.endsWith(": mới\n")) << now.toStdString();
    // The new log holds only the one fresh stamped line.
    EXPECT_LT(now.size(), 64);
    WriteLog(u"tiếp"_s); // below the limit: appended
    EXPECT_EQ(readBytes(path(u"Mivo.log"_s)).count('\n'), 2);
}

TEST_F(LogTest, FailuresAreSwallowed)
{
    // A folder at the log's path makes the open fail. WriteLog must return quietly and leave the
    // folder alone.
    QDir().mkpath(path(u"Mivo.log"_s)); // a folder where the file should be
    WriteLog(u"lost"_s);
    EXPECT_TRUE(QFileInfo(path(u"Mivo.log"_s)).isDir());
}

} // namespace
