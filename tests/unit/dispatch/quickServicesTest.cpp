// The launcher table, the error report and the translation page address.

#include "fixtureBuilder.h"
#include "recordingDialogs.h"

#include "dispatch/errorReport.h"
#include "dispatch/lookupDispatcher.h"
#include "dispatch/shortcutLauncher.h"
#include "net/vendorService.h"
#include "net/webHosts.h"
#include "store/catalogue.h"
#include "store/stores.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

using Kind = ShortcutAction::Kind;

// ShortcutFor maps one key to a Site with its address, a Program with candidate programs and a
// description, a Helper, or None. '/' and 'G' both give the web search, 'x' gives the home folder
// as a file URL, and digits and unlisted letters give None.
TEST(ShortcutLauncherTest, KeysOpenSitesProgramsOrTheHelper)
{
    WebHosts hosts;
    // The hosts are given with and without a trailing slash, yet every expected Site address below
    // ends in exactly one slash, so the address is normalized either way.
    hosts.webSearch = u"https://search.example/"_s;
    hosts.secondSearch = u"https://second.example"_s;
    hosts.translation = u"https://translate.example"_s;
    // 'k' opens the first of these two addresses; the second is the prefix that 'm' must start
    // with below.
    const VendorService vendor(u"https://vendor.example/"_s, u"https://service.example"_s);
    struct Case
    {
        QChar key;
        Kind kind;
        QString address;
    };
    const Case cases[] = {
        {u'/', Kind::Site, u"https://search.example/"_s},
        {u'G', Kind::Site, u"https://search.example/"_s},
        {u'b', Kind::Site, u"https://second.example/"_s},
        {u'k', Kind::Site, u"https://vendor.example/"_s},
        {u't', Kind::Site, u"https://translate.example/"_s},
        {u'x', Kind::Site, QUrl::fromLocalFile(QDir::homePath()).toString()},
        {u'c', Kind::Program, QString()},
        {u'E', Kind::Program, QString()},
        {u'n', Kind::Program, QString()},
        {u'w', Kind::Program, QString()},
        {u'Ư', Kind::Program, QString()},
        {u's', Kind::Helper, QString()},
        {u'7', Kind::None, QString()},
        {u'q', Kind::None, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.key).toStdString());
        const ShortcutAction action = ShortcutFor(c.key, hosts, vendor);
        EXPECT_EQ(action.kind, c.kind);
        // The address is compared only for Site rows, because Program, Helper and None rows carry
        // an empty expected address.
        if (c.kind == Kind::Site) {
            EXPECT_EQ(action.address, c.address);
        }
        // The programs list and description are only required to be non-empty, so the tests do not
        // depend on a particular program list.
        if (c.kind == Kind::Program) {
            EXPECT_FALSE(action.programs.isEmpty());
            EXPECT_FALSE(action.what.isEmpty());
        }
    }
    // Only the prefix of 'm' is pinned, so whatever follows the service address may change without
    // breaking the test.
    EXPECT_TRUE(ShortcutFor(u'm', hosts, vendor).address.startsWith(u"https://service.example"_s));
    EXPECT_EQ(ShortcutFor(u's', hosts, vendor).helperArgument, u"-a"_s);
    // Uppercase 'W' and lowercase 'ư' share one program list, while uppercase 'Ư' in the table is
    // checked only as a Program.
    EXPECT_EQ(ShortcutFor(u'W', hosts, vendor).programs, ShortcutFor(u'ư', hosts, vendor).programs);
}

// FindInstalledProgram walks the candidates in list order and returns the first one found in the
// given search path, as its absolute path followed by that candidate's extra arguments.
TEST(ShortcutLauncherTest, TheFirstInstalledProgramOfTheListIsChosen)
{
    QTemporaryDir bin;
    auto install = [&](const QString& name) {
        QFile file(bin.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // The stub gets owner read and execute bits, as an installed program would have.
        file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    };
    const QList<QStringList> spreadsheets = {
        {u"libreoffice"_s, u"--calc"_s}, {u"gnumeric"_s}, {u"kcalc"_s}};
    const QStringList path = {bin.path()};
    // The folder starts empty, so no candidate matches and the result is an empty list.
    EXPECT_TRUE(FindInstalledProgram(spreadsheets, path).isEmpty());
    install(u"kcalc"_s);
    // Only the third candidate exists, so it is returned as a full path with no arguments.
    EXPECT_EQ(FindInstalledProgram(spreadsheets, path), QStringList{bin.filePath(u"kcalc"_s)});
    // Once the first candidate is also installed it wins, even though it was installed later, and
    // its "--calc" argument comes with it.
    install(u"libreoffice"_s);
    EXPECT_EQ(FindInstalledProgram(spreadsheets, path),
              (QStringList{bin.filePath(u"libreoffice"_s), u"--calc"_s}));
}

// ErrorLocation returns the text between "at address " and " in module". A message lacking either
// marker, even one with an address, yields an empty string.
TEST(ErrorReportTest, TheLocationIsBetweenAddressAndModule)
{
    EXPECT_EQ(ErrorLocation(u"Access violation at address 0040A1B2 in module 'Mivo.exe'. Read"_s),
              u"0040A1B2"_s);
    EXPECT_EQ(ErrorLocation(u"no such table: nodes"_s), QString());
    EXPECT_EQ(ErrorLocation(u"at address 12"_s), QString());
}

class ErrorReportStoreTest : public ::testing::Test
{
protected:
    // Builds the user files, two built-in one-entry dictionaries and the main store, then opens
    // the stores; OpenStores' result goes through the recording dialogs and must be ok.
    void SetUp() override
    {
        fx.writeUserFiles();
        fx.addDictionary({.name = u"AVA"_s, .entries = {{.title = u"house"_s}}, .built_in = 1});
        fx.addDictionary({.name = u"Cá nhân"_s, .entries = {{.title = u"mivo"_s}}, .built_in = 1});
        fx.writeMainStore();
        ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
    }
    void TearDown() override
    {
        // Closes the stores before emptying DictionaryList(), so every test's SetUp starts from
        // the same state.
        stores.CloseStores();
        DictionaryList().clear();
    }

    FixtureBuilder fx;
    RecordingDialogs dialogs;
    Stores stores;
};

// The program's last handler: ask unless ignored, "Yes" ignores the place.
void processError(const QString& message, TNodesDatabase& db, RecordingDialogs& dialogs)
{
    // The && short-circuits: nothing is asked when no report is wanted, and IgnoreErrorAt runs
    // only on a "Yes".
    if (ErrorWantsReport(message, db) &&
        dialogs.askYesNo(MessageKind::Plain, ErrorReportText(message)))
        IgnoreErrorAt(message, db);
}

TEST_F(ErrorReportStoreTest, YesIgnoresTheLocationForGoodNoAsksAgain)
{
    const QString first = u"Access violation at address 0040A1B2 in module 'mivo'."_s;
    const QString second = u"Access violation at address 00777777 in module 'mivo'."_s;
    // With "No", each occurrence is asked again, so two calls record two messages.
    dialogs.yesAnswer = false;
    processError(first, stores.nodes(), dialogs);
    processError(first, stores.nodes(), dialogs);
    ASSERT_EQ(dialogs.messages.size(), 2) << "No: shown every time";
    EXPECT_EQ(dialogs.messages[0].text, ErrorReportText(first));
    // The report text is a fixed prefix followed by the raw message.
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(u"Mivo phát hiện lỗi: Access violation"_s));

    // The first "Yes" still shows its message (count 3), then its address is stored and the repeat
    // stays silent.
    dialogs.yesAnswer = true;
    processError(first, stores.nodes(), dialogs);
    processError(first, stores.nodes(), dialogs);
    EXPECT_EQ(dialogs.messages.size(), 3) << "Yes: silent afterwards";
    // Ignoring one address does not silence another one, so the count reaches 4.
    processError(second, stores.nodes(), dialogs);
    EXPECT_EQ(dialogs.messages.size(), 4) << "another place still shows";

    // The choice lives in the store, for the next run too.
    EXPECT_EQ(stores.nodes().QueryValue(
                  u"SELECT COUNT(*) FROM config WHERE name = 'errorMsg' AND value = ?1"_s,
                  {u"0040A1B2"_s}),
              u"1"_s);
    // The current-dictionary row is not an ignored error.
    const QString current =
        stores.nodes().QueryValue(u"SELECT value FROM config WHERE name = 'dic'"_s);
    // The 'dic' row's value is used as an address; it is still reported, so only rows named
    // 'errorMsg' mark an address as ignored.
    dialogs.yesAnswer = false;
    processError(u"x at address "_s + current + u" in module y"_s, stores.nodes(), dialogs);
    EXPECT_EQ(dialogs.messages.size(), 5);
}

// TranslationPageAddress picks the direction from the text: English goes en→vi and Vietnamese goes
// vi→en. Spaces and non-ASCII letters stay literal, while '&' and '=' become %26 and %3D so they
// cannot split the query.
TEST_F(ErrorReportStoreTest, TheTranslationPageGoesTheRightWay)
{
    TLookupDispatcher dispatcher(stores);
    const QString en = dispatcher.TranslationPageAddress(u"a red house"_s);
    EXPECT_TRUE(en.contains(u"/#view=home&op=translate&sl=en&tl=vi&text=a red house"_s))
        << en.toStdString();
    const QString vi = dispatcher.TranslationPageAddress(u"ngôi nhà đỏ"_s);
    EXPECT_TRUE(vi.contains(u"sl=vi&tl=en&text=ngôi nhà đỏ"_s)) << vi.toStdString();
    EXPECT_TRUE(dispatcher.TranslationPageAddress(u"a&b=c"_s).endsWith(u"text=a%26b%3Dc"_s));
    // Text made only of digits and spaces gives an empty address.
    EXPECT_TRUE(dispatcher.TranslationPageAddress(u" 42 "_s).isEmpty());
}

} // namespace
