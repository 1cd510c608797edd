/*
 * Maps a launcher key to a site to open, a list of candidate desktop programs, or the helper with
 * an argument, and finds the first installed program of such a list. ShortcutFor only builds the
 * action from the hosts and vendor addresses; FindInstalledProgram resolves a Program action's
 * list against the search path.
 */
#include "dispatch/shortcutLauncher.h"

#include "net/vendorService.h"
#include "net/webHosts.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// The learning site of "/h".
const QString kLearningSite = u"https://learnenglish.britishcouncil.org/"_s;

// Strips every trailing slash and then adds one back, so "a.com//" and "a.com" both give "a.com/";
// an empty base gives "/".
QString home(const QString& base)
{
    QString address = base;
    while (address.endsWith(u'/'))
        address.chop(1);
    return address + u'/';
}

ShortcutAction site(const QString& address)
{
    return {.kind = ShortcutAction::Kind::Site, .address = address};
}

// Takes the list by value and moves it into the action.
ShortcutAction program(QList<QStringList> programs, const QString& what)
{
    return {.kind = ShortcutAction::Kind::Program, .programs = std::move(programs), .what = what};
}

} // namespace

ShortcutAction ShortcutFor(QChar key, const WebHosts& hosts, const VendorService& vendor)
{
    // Lower-casing first makes "G" and "g" the same key.
    switch (key.toLower().unicode()) {
    case u'/':
    case u'g':
        return site(home(hosts.webSearch));
    case u'b':
        return site(home(hosts.secondSearch));
    case u'k':
        return site(home(vendor.siteAddress()));
    case u'm':
        // The music search gets an empty query and is used as returned, without home(); the
        // learning site below is also used as written.
        return site(vendor.musicSearchUrl(QString()));
    case u'h':
        return site(kLearningSite);
    case u't':
        return site(home(hosts.translation));
    case u'x':
        // The file manager at the home folder, through the desktop's own choice.
        return site(QUrl::fromLocalFile(QDir::homePath()).toString());
    case u'c':
        // The list order is the order of preference, since FindInstalledProgram takes the first
        // one it finds.
        return program({{u"gnome-calculator"_s},
                        {u"kcalc"_s},
                        {u"mate-calc"_s},
                        {u"galculator"_s},
                        {u"qalculate-gtk"_s},
                        {u"xcalc"_s}},
                       u"máy tính bỏ túi"_s);
    case u'e':
        // An entry may carry arguments after the name; here the office program is asked to open
        // its spreadsheet.
        return program({{u"libreoffice"_s, u"--calc"_s},
                        {u"localc"_s},
                        {u"gnumeric"_s},
                        {u"calligrasheets"_s}},
                       u"bảng tính"_s);
    case u'n':
        return program({{u"gnome-text-editor"_s},
                        {u"gedit"_s},
                        {u"kate"_s},
                        {u"kwrite"_s},
                        {u"mousepad"_s},
                        {u"xed"_s},
                        {u"pluma"_s},
                        {u"leafpad"_s}},
                       u"trình soạn văn bản"_s);
    case u'w':
    // "ư" shares the word-processor list with "w".
    case u'ư':
        return program({{u"libreoffice"_s, u"--writer"_s},
                        {u"lowriter"_s},
                        {u"abiword"_s},
                        {u"calligrawords"_s}},
                       u"trình soạn thảo văn bản"_s);
    case u's':
        // No address and no programs; only the argument is handed to the helper.
        return {.kind = ShortcutAction::Kind::Helper, .helperArgument = u"-a"_s};
    default:
        // A default-built action has Kind::None, so the key is typed as usual.
        return {};
    }
}

QStringList FindInstalledProgram(const QList<QStringList>& programs, const QStringList& path)
{
    for (const QStringList& candidate : programs) {
        // An empty candidate is skipped, so front() is never called on it.
        if (candidate.isEmpty())
            continue;
        // An empty path list makes findExecutable search the system PATH.
        const QString found = QStandardPaths::findExecutable(candidate.front(), path);
        if (found.isEmpty())
            continue;
        QStringList command = candidate;
        // Only the name is replaced by the full path that was found; the arguments stay in place.
        command.front() = found;
        return command;
    }
    return {};
}

} // namespace mivo
