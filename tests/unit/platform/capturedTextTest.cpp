/*
 * Tests two clean-ups of captured text. TakeCapturedFile reads clipboard.txt from a given folder,
 * cleans it, deletes the file, and returns nothing once the file is gone. CleanCapturedText
 * applies the same character clean-up to text already in memory.
 */
#include "platform/capturedText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace mivo;
using namespace Qt::StringLiterals;

namespace {

// Bars become spaces, NULs are dropped, bad UTF-8 becomes U+FFFD, and lines are rejoined with CR
// LF, with one CR LF added at the end. An empty file still counts as a capture and gives empty
// text.
TEST(CapturedTextTest, TheHelpersFileIsReadOnceAndCleanedUp)
{
    struct Case
    {
        const char* name;
        QByteArray content;
        QString text;
    };
    const Case cases[] = {
        {"bar becomes a space", "a|b", u"a b\r\n"_s},
        {"lines joined with CR LF", "one\ntwo\r\nthree\n", u"one\r\ntwo\r\nthree\r\n"_s},
        {"Vietnamese", "nhà|cửa", u"nhà cửa\r\n"_s},
        {"broken UTF-8 kept readable", "ho\xffuse", u"ho\uFFFDuse\r\n"_s},
        {"NUL dropped", QByteArray("hou\0se", 6), u"house\r\n"_s},
        {"empty file", "", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        QFile file(folder + u"clipboard.txt"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        const std::optional<QString> text = TakeCapturedFile(folder);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.text);
        EXPECT_FALSE(file.exists()) << "a capture is used once";
        EXPECT_FALSE(TakeCapturedFile(folder).has_value());
    }
}

TEST(CapturedTextTest, ARunawayCaptureIsCutAndStillConsumed)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    QFile file(folder + u"clipboard.txt"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file holds three times the limit. The text is cut to kMaxCapturedBytes characters, and
    // the closing CR LF brings its size to kMaxCapturedBytes + 2.
    file.write(QByteArray(3 * kMaxCapturedBytes, 'a'));
    file.close();
    const std::optional<QString> text = TakeCapturedFile(folder);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), kMaxCapturedBytes + 2);
    EXPECT_FALSE(file.exists());
}

TEST(CapturedTextTest, ClipboardTextGetsTheSameCleanUp)
{
    // Unlike a taken file, text cleaned here gets no CR LF at the end.
    EXPECT_EQ(CleanCapturedText(u"a|b|"_s), u"a b "_s);
    EXPECT_EQ(CleanCapturedText(QString::fromUtf16(u"x\0y", 3)), u"xy"_s);
}

// A FIFO or a folder named clipboard.txt is no capture: it is passed over at
// once (opening a FIFO used to freeze the window) and left where it is.
TEST(CapturedTextTest, SomethingOtherThanAFileIsPassedOver)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QString path = folder + u"clipboard.txt"_s;
    // The FIFO has no writer, so the call must skip it without opening it for reading, or it would
    // block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_FALSE(TakeCapturedFile(folder).has_value());
    EXPECT_TRUE(QFileInfo(path).exists());
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_FALSE(TakeCapturedFile(folder).has_value());
    EXPECT_TRUE(QFileInfo(path).isDir());
}

} // namespace
