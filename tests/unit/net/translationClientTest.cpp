/*
 * Tests TranslationClient at two levels: its static encoding helpers are checked alone, and
 * TranslateText runs against a reference translation service that is started once per suite as a
 * separate process. The fixture gives each test a fresh temporary program folder and writes the
 * service address, API key and daily count into settings there, which the client under test then
 * reads back. The service logs every request target, so a test can prove that a refused call sent
 * nothing. The last test drives the command-line program over the same folder and checks its
 * output streams and exit code.
 */
#include "qStringPrinter.h"
#include "referenceServiceProcess.h"

#include "config/dataDirectory.h"
#include "config/programFolder.h"
#include "config/settings.h"
#include "net/httpClient.h"
#include "net/translationClient.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

// Formats today's date shifted by offset days as yyyy-MM-dd, the date half of the stored daily
// count "N|date"; day(-1) gives yesterday.
QString day(int offset)
{
    return QDate::currentDate().addDays(offset).toString(u"yyyy-MM-dd"_s);
}

// Spaces become '+', and letters, digits and !$'()*-._@ pass unchanged. Everything else, '~'
// included, becomes %xx of its UTF-8 bytes in lower case. For example đ is U+0111, whose bytes are
// C4 91, so it is written %c4%91.
TEST(TranslationEncoding, FormEncodesTheUtf8BytesInLowerCaseHex)
{
    const struct
    {
        QString text;
        QByteArray encoded;
    } cases[] = {
        {u"đi chơi"_s, "%c4%91i+ch%c6%a1i"},
        {u"Az09!$'()*-._@"_s, "Az09!$'()*-._@"},
        {u"a&b=c?d+e/f%g#h"_s, "a%26b%3dc%3fd%2be%2ff%25g%23h"},
        {u"~ \""_s, "%7e+%22"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslationClient::FormEncode(c.text), c.encoded) << c.text.toStdString();

    // RequestUrl appends language/translate/v2 to the base without doubling its trailing slash. It
    // orders the query as key, q, source, target, each form-encoded, so the '&' in the key cannot
    // split the key value.
    const QUrl url = TranslationClient::RequestUrl(u"http://127.0.0.1:8080/"_s, u"k&y"_s,
                                                   u"Đi đâu?"_s, u"vi"_s, u"en"_s);
    // QUrl writes percent-encodings in upper case; servers read both.
    EXPECT_EQ(QString::fromLatin1(url.toEncoded())
                  .compare(u"http://127.0.0.1:8080/language/translate/v2?key=k%26y"
                           u"&q=%c4%90i+%c4%91%c3%a2u%3f&source=vi&target=en"_s,
                           Qt::CaseInsensitive),
              0)
        << url.toEncoded().toStdString();
    // Any base that is not http with a host gives an empty URL: another scheme, a bare host name,
    // nothing at all, or a scheme with no host.
    for (const QString& base : {u"ftp://host"_s, u"host.example"_s, u""_s, u"http://"_s})
        EXPECT_TRUE(TranslationClient::RequestUrl(base, u"k"_s, u"x"_s, u"vi"_s, u"en"_s).isEmpty())
            << base.toStdString();
}

// Decimal and hex numeric references and the five XML named references are decoded. An '&' that
// does not begin a complete reference, as in "AT&T", "& more;" or "&;", is kept as written.
TEST(TranslationEncoding, DecodesHtmlCharacterReferences)
{
    const struct
    {
        QString reply;
        QString decoded;
    } cases[] = {
        {u"don&#39;t worry"_s, u"don't worry"_s},
        {u"&amp;&lt;&gt;&quot;&apos;"_s, u"&<>\"'"_s},
        {u"caf&#233; &#x1F600;"_s, u"café 😀"_s},
        {u"AT&T & more; a&;b"_s, u"AT&T & more; a&;b"_s},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(TranslationClient::DecodeHtmlReferences(c.reply, &error), c.decoded)
            << c.reply.toStdString() << ": " << error.toStdString();
    }
    // A well-formed reference that cannot be decoded fails the whole reply instead. This covers an
    // unknown name such as chips or nbsp, code point zero, and a lone surrogate such as D800.
    for (const QString& bad : {u"fish &chips; x"_s, u"&#0;"_s, u"&#xD800;"_s, u"&nbsp;"_s}) {
        QString error;
        EXPECT_FALSE(TranslationClient::DecodeHtmlReferences(bad, &error).has_value())
            << bad.toStdString();
        EXPECT_TRUE(error.startsWith(u"Invalid HTML encoded character ("_s)) << error.toStdString();
    }
    QString error;
    TranslationClient::DecodeHtmlReferences(u"fish &chips; x"_s, &error);
    // The message quotes the reference and gives position 6, which is one more than the zero-based
    // index 5 of its '&'.
    EXPECT_EQ(error, u"Invalid HTML encoded character (&chips;) at position 6"_s);
}

// One reference service serves the whole suite, while the program folder and settings are made new
// for each test. Counts and keys written by one test therefore never reach the next.
class TranslationClientTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_service = std::make_unique<test::ReferenceServiceProcess>(); }
    static void TearDownTestSuite() { s_service.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        SetProgramFolder(m_folder.path());
        ResetDataDirectory();
        // Every test starts with the service's normal path and a usable key; tests that need
        // something else call configure again.
        configure(QString(), u"test-key"_s);
    }
    void TearDown() override
    {
        // The folder is unset here, while m_folder still exists, so later code does not keep using
        // this test's folder.
        SetProgramFolder(QString());
        ResetDataDirectory();
    }

    // TranslateApiUrl = the service + suffix (a test mode path), and the key.
    static void configure(const QString& suffix, const QString& key)
    {
        settings::WriteText(settings::Key::TranslateApiUrl, s_service->base() + suffix);
        settings::WriteText(settings::Key::TranslateApiKey, key);
    }
    // Writes GoogleWords raw, in its stored form count|yyyy-MM-dd, so a test can set a count for
    // any day directly.
    static void storeDailyCount(const QString& raw)
    {
        settings::WriteText(settings::Key::GoogleWords, raw);
    }
    // Counts every request target the service has logged since the suite started; tests compare
    // this number before and after a call.
    static qsizetype requestCount() { return s_service->requests().size(); }

    static std::unique_ptr<test::ReferenceServiceProcess> s_service;
    QTemporaryDir m_folder;
    // Short connect and idle limits make the silent service mode fail quickly as a timeout instead
    // of holding up the test.
    HttpClient m_http{HttpTimeouts{.connectMs = 500, .idleMs = 500, .totalMs = 5000}};
};

std::unique_ptr<test::ReferenceServiceProcess> TranslationClientTest::s_service;

TEST_F(TranslationClientTest, RepliesBecomeTranslationsOrFailuresNeverBoth)
{
    const struct
    {
        QString mode;
        QString text;
        TranslationStatus status;
        QString expected; // the translation, or a part of the message
    } cases[] = {
        {QString(), u"đừng lo"_s, TranslationStatus::Translated, u"don't worry"_s},
        {QString(), u"Mèo và chó"_s, TranslationStatus::Translated, u"cats & dogs"_s},
        {QString(), u"một nhỏ hơn hai"_s, TranslationStatus::Translated, u"1 < 2"_s},
        {QString(), u"anh ấy nói \"chào\""_s, TranslationStatus::Translated,
         u"he said \"hello\""_s},
        {u"/_test/notjson"_s, u"xin chào"_s, TranslationStatus::Failed, u"không đúng dạng"_s},
        {u"/_test/nomember"_s, u"xin chào"_s, TranslationStatus::Failed, u"không đúng dạng"_s},
        {u"/_test/badreference"_s, u"xin chào"_s, TranslationStatus::Failed, u"không đúng dạng"_s},
        {u"/_test/errorjson"_s, u"xin chào"_s, TranslationStatus::Failed,
         u"(mã 403): Daily Limit Exceeded"_s},
        {u"/_test/status/500"_s, u"xin chào"_s, TranslationStatus::Failed,
         HttpFailureMessage(HttpFailure::HttpStatus)},
        {u"/_test/silent"_s, u"xin chào"_s, TranslationStatus::Failed,
         HttpFailureMessage(HttpFailure::Timeout)},
    };
    // Running total of translated characters: 11 + 11 + 5 + 15 = 42 after the four good replies.
    // It is counted on the decoded text, so "1 < 2" adds 5 however the reply escaped it, and
    // failures add nothing.
    int counted = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.mode + u' ' + c.text).toStdString());
        // The mode is a path suffix on the service base that makes the service reply badly: not
        // JSON, no translation member, an undecodable reference, an error object, status 500, or
        // no reply at all.
        configure(c.mode, u"test-key"_s);
        TranslationClient client(m_http);
        const TranslationResult result = client.TranslateText(c.text);
        EXPECT_EQ(result.status, c.status);
        if (c.status == TranslationStatus::Translated) {
            EXPECT_EQ(result.text, c.expected);
            counted += int(c.expected.size());
        } else {
            // A failure carries no text, but it always has a message and a detail.
            EXPECT_TRUE(result.text.isEmpty());
            EXPECT_TRUE(result.message.contains(c.expected)) << result.message.toStdString();
            EXPECT_FALSE(result.detail.isEmpty());
        }
        // Only translations count against the day's budget.
        EXPECT_EQ(settings::GoogleWords(), counted);
    }
    // The text went out form-encoded: '+' for spaces, the UTF-8 bytes in hex.
    const QString sent =
        u"/language/translate/v2?key=test-key&q=%c4%91%e1%bb%abng+lo&source=vi&target=en"_s;
    // The logged percent-encodings may be in either case, so the target is compared without regard
    // to case.
    EXPECT_TRUE(std::ranges::any_of(s_service->requests(), [&sent](const QString& target) {
        return target.compare(sent, Qt::CaseInsensitive) == 0;
    }));
}

TEST_F(TranslationClientTest, NothingIsSentWithoutKeyOrBudgetOrVietnameseText)
{
    const struct
    {
        QString key;
        QString dailyCount; // GoogleWords as stored
        QString text;
        TranslationStatus status;
    } cases[] = {
        {QString(), QString(), u"xin chào"_s, TranslationStatus::NoApiKey},
        {u"  "_s, QString(), u"xin chào"_s, TranslationStatus::NoApiKey},
        {u"test-key"_s, u"1000|"_s + day(0), u"xin chào"_s, TranslationStatus::BudgetSpent},
        {u"test-key"_s, u"5000|"_s + day(0), u"xin chào"_s, TranslationStatus::BudgetSpent},
        {u"test-key"_s, QString(), u"hello world"_s, TranslationStatus::NotVietnamese},
    };
    // Each case breaks one condition: a key that is missing or only spaces, today's count already
    // at 1000 or above, or text that is not Vietnamese. A count of exactly 1000 is refused, so the
    // limit is reached at equality.
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.key + u' ' + c.dailyCount + u' ' + c.text).toStdString());
        configure(QString(), c.key);
        storeDailyCount(c.dailyCount);
        const qsizetype before = requestCount();
        TranslationClient client(m_http);
        const TranslationResult result = client.TranslateText(c.text);
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(result.text.isEmpty());
        EXPECT_FALSE(result.message.isEmpty());
        // The service log did not grow, which shows the refusal happened before any request went
        // out.
        EXPECT_EQ(requestCount(), before);
    }
}

TEST_F(TranslationClientTest, TheBudgetCountsPerDay)
{
    TranslationClient client(m_http);
    // Yesterday's spent budget does not count today.
    storeDailyCount(u"1500|"_s + day(-1));
    EXPECT_FALSE(TranslationClient::BudgetExceeded());
    ASSERT_TRUE(client.TranslateText(u"xin chào"_s).ok());
    // The count restarted for today. The stale 1500 was dropped, and only the 5 characters of this
    // translation were stored, with today's date.
    EXPECT_EQ(settings::ReadText(settings::Key::GoogleWords), u"5|"_s + day(0));

    // Just below the budget one more request goes out and spends it.
    storeDailyCount(u"998|"_s + day(0));
    const TranslationResult last = client.TranslateText(u"cảm ơn bạn"_s);
    ASSERT_TRUE(last.ok());
    EXPECT_EQ(last.text, u"thank you"_s);
    // 998 is under the limit, so this call goes out. Its 9-character translation brings the total
    // to 1007, past 1000, so the next call is refused.
    EXPECT_EQ(settings::GoogleWords(), 998 + 9);
    EXPECT_TRUE(TranslationClient::BudgetExceeded());
    const qsizetype before = requestCount();
    const TranslationResult refused = client.TranslateText(u"xin chào"_s);
    EXPECT_EQ(refused.status, TranslationStatus::BudgetSpent);
    EXPECT_EQ(refused.message, u"Mivo Speak chỉ dịch tối đa: 1000 chữ!"_s);
    EXPECT_EQ(requestCount(), before);
}

TEST_F(TranslationClientTest, CommandLinePrintsTheTranslationOrFailsWithTheMessage)
{
    const struct
    {
        QString key;
        QString dailyCount;
        QString text;
        int exitCode;
        QString out;
        QString err;
    } cases[] = {
        {u"test-key"_s, QString(), u"Đừng lo"_s, 0, u"don't worry\n"_s, QString()},
        {QString(), QString(), u"đừng lo"_s, 1, QString(), u"TranslateApiKey"_s},
        {u"test-key"_s, u"1200|"_s + day(0), u"đừng lo"_s, 1, QString(),
         u"Mivo Speak chỉ dịch tối đa: 1000 chữ!"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.key + u' ' + c.dailyCount + u' ' + c.text).toStdString());
        configure(QString(), c.key);
        storeDailyCount(c.dailyCount);
        QProcess cli;
        // MIVO_CLI_PATH names the command-line program. The --program-dir option points it at this
        // test's folder, so it reads the settings that configure and storeDailyCount just wrote.
        cli.start(QStringLiteral(MIVO_CLI_PATH),
                  {u"--program-dir"_s, m_folder.path(), u"translate"_s, c.text});
        ASSERT_TRUE(cli.waitForFinished(30000));
        // Success prints the translation and a newline on standard output with exit code 0. Each
        // refusal exits with 1 and writes its message to standard error; for a missing key, that
        // message names the setting.
        EXPECT_EQ(cli.exitCode(), c.exitCode);
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        EXPECT_EQ(out, c.out);
        if (c.err.isEmpty()) {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        } else {
            EXPECT_TRUE(err.contains(c.err)) << err.toStdString();
        }
    }
}

} // namespace
