/*
 * Checks that each error type the program raises is a MivoError that carries two texts: a detail
 * for the log and a separate message for the user. ReportError must log the detail and return only
 * what the user should see. errorCases builds one ErrorCase row per type, each with a lambda that
 * triggers that error. The first test runs every lambda in a try block and compares what the
 * caught MivoError reports. The second test also reports a standard library exception, then reads
 * Mivo.log in the fixture's program folder to find both details.
 */
#include "configFixture.h"

#include "cli/cliContext.h"
#include "config/colors.h"
#include "config/configError.h"
#include "config/iniFile.h"
#include "config/mivoError.h"
#include "dataBuildError.h"
#include "import/importError.h"
#include "render/pageLoader.h"
#include "store/storeError.h"

#include <functional>
#include <stdexcept>
#include <typeinfo>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

// One row of the table: a label for SCOPED_TRACE, a callable that must throw, the expected
// message() text, and the expected userMessage(). A null detail skips the message() comparison.
struct ErrorCase
{
    const char* type;
    std::function<void()> raise;
    QString detail; // the text the thrower wrote: message() and what()
    QString userMessage;
};

// blockedIni must be a path whose parent is a regular file, so the SettingsWriteError row cannot
// succeed. It is captured by value because the caller's argument is a temporary that dies before
// the lambdas run.
QList<ErrorCase> errorCases(const QString& blockedIni)
{
    // Some rows throw directly, while others reach the error through real code (HexToColor on a
    // non-hex digit, a write through IniFile). Some types show their own text to the user, others
    // a fixed sentence, and StoreError code 26 gets a different sentence from code 10.
    return {
        {"ConfigError", [] { throw ConfigError(u"bad settings"_s); }, u"bad settings"_s,
         u"Không đọc hoặc ghi được tệp thiết lập Mivo.ini."_s},
        {"ConversionError", [] { HexToColor(u"GG0000"_s); }, u"'GG0000' is not a valid colour"_s,
         u"Một giá trị trong tệp thiết lập Mivo.ini không đúng dạng."_s},
        {"SettingsWriteError",
         [blockedIni] { IniFile(blockedIni).writeString(u"S"_s, u"k"_s, u"v"_s); },
         QString(), // names the path and the system's reason
         u"Không ghi được tệp thiết lập Mivo.ini: tệp chỉ đọc, thư mục không ghi được hoặc "
         u"đĩa đầy."_s},
        {"StoreError", [] { throw StoreError(u"disk I/O error"_s, 10); }, u"disk I/O error"_s,
         u"Không đọc hoặc ghi được dữ liệu của Mivo."_s},
        {"StoreError 26", [] { throw StoreError(u"file is not a database"_s, 26); },
         u"file is not a database"_s,
         u"Tệp dữ liệu của Mivo bị hỏng hoặc không đúng khóa. Bạn vui lòng cài lại Mivo."_s},
        {"ImportError", [] { throw ImportError(u"Tệp .idx bị cắt ngắn."_s); },
         u"Tệp .idx bị cắt ngắn."_s, u"Tệp .idx bị cắt ngắn."_s},
        {"PageFileError", [] { throw PageFileError(u"Không ghi được tệp /x/mivo.html"_s); },
         u"Không ghi được tệp /x/mivo.html"_s, u"Không ghi được tệp /x/mivo.html"_s},
        {"UsageError", [] { throw cli::UsageError(u"Thiếu --name"_s); }, u"Thiếu --name"_s,
         u"Thiếu --name"_s},
        {"DataBuildError", [] { throw databuild::DataBuildError(u"Missing folder /d"_s); },
         u"Missing folder /d"_s,
         u"Không dựng được dữ liệu của Mivo: tệp nguồn thiếu hoặc sai dạng."_s},
    };
}

using ErrorTypesTest = test::ProgramFolderTest;

TEST_F(ErrorTypesTest, EveryErrorIsAMivoErrorWithItsUserMessage)
{
    // A regular file named plain.txt makes plain.txt/Mivo.ini unreachable, since its parent cannot
    // be a folder.
    writeBytes(path(u"plain.txt"_s), "not a folder");
    for (const ErrorCase& c : errorCases(path(u"plain.txt/Mivo.ini"_s))) {
        SCOPED_TRACE(c.type);
        try {
            c.raise();
            // Reached only if raise() returns normally; an exception not derived from MivoError
            // escapes the catch and fails the test on its own.
            ADD_FAILURE() << "nothing thrown";
        } catch (const MivoError& e) {
            EXPECT_EQ(e.userMessage(), c.userMessage);
            // The free UserMessage overload must agree with the member function for these types.
            EXPECT_EQ(UserMessage(e), c.userMessage);
            EXPECT_FALSE(e.message().isEmpty());
            // The SettingsWriteError text depends on the system's reason, so it is only checked to
            // be non-empty.
            if (!c.detail.isNull()) {
                EXPECT_EQ(e.message(), c.detail);
            }
            // what() must carry the same text as message(), encoded as UTF-8, for code that sees
            // only std::exception.
            EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
        }
    }
}

TEST_F(ErrorTypesTest, ReportingLogsTheDetailAndGivesOnlyTheUserMessage)
{
    // Code 1 is not 26, so this gets the general store sentence, as code 10 does.
    const StoreError ours(u"no such table: nodes"_s, 1);
    EXPECT_EQ(ReportError(ours), u"Không đọc hoặc ghi được dữ liệu của Mivo."_s);

    // Not ours: a generic sentence; its text and type stay in the log.
    const std::out_of_range foreign("vector::_M_range_check: __n (which is 7)");
    // std::out_of_range is not a MivoError, so ReportError falls back to the generic sentence
    // UserMessage gives for any std::exception.
    const QString shown = ReportError(foreign);
    EXPECT_EQ(shown, UserMessage(foreign));
    EXPECT_FALSE(shown.contains(u"range"_s));
    // Neither the what() text nor the type name may reach the user.
    EXPECT_FALSE(shown.contains(QString::fromLatin1(typeid(foreign).name())));
    // Instead, the generic sentence points the user to Mivo.log.
    EXPECT_TRUE(shown.contains(u"Mivo.log"_s));

    // Each reported error lands in the log as a line ending in a colon, a space, its message() or
    // what() text and a newline.
    const QString log = QString::fromUtf8(readBytes(path(u"Mivo.log"_s)));
    EXPECT_TRUE(log.contains(u": no such table: nodes\n"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u": vector::_M_range_check: __n (which is 7)\n"_s))
        << log.toStdString();
}

} // namespace
