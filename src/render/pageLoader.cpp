/*
 * Builds the complete page document from the head and a body, and decides whether the browser
 * loads it from memory or through mivo.html in the page folder. PreparePageLoad produces a
 * PageLoad, and WritePageFiles must then put it on disk before the window navigates to its url.
 * IsProgramPageAddress recognises files under the theme or page folder, and OpensInBrowser picks
 * the external schemes. HighlightSearchText cuts the window's highlight text down to a needle, and
 * HighlightScript embeds that needle in a marking script.
 */
#include "render/pageLoader.h"

#include "format/escape.h"
#include "platform/runtimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// A highlight line longer than this counts as long and is searched without its last
// kHighlightLineCut characters; for example, a 50-character line becomes its first 46.
constexpr qsizetype kLongHighlightLine = 40;
constexpr qsizetype kHighlightLineCut = 4;

} // namespace

QString ComposeDocument(const PageStyle& style, const QString& body)
{
    return PageHead(style) + body;
}

QString PageFolder()
{
    return InstanceRuntimeFolder();
}

PageLoad PreparePageLoad(const PageStyle& style, const QString& body, bool resultList,
                         bool loadThroughFile, const QString& pageFolder)
{
    PageLoad load;
    load.html = ComposeDocument(style, body);
    // With no page folder both paths stay empty: a memory load still works, but a load by file
    // then throws in WritePageFiles.
    if (!pageFolder.isEmpty()) {
        load.filePath = pageFolder + u"/mivo.html"_s;
        load.searchPath = pageFolder + u"/search.html"_s;
    }
    // A result list always goes through the file, since search.html is copied from it.
    load.viaFile = resultList || loadThroughFile;
    load.copyToSearch = resultList;
    if (load.viaFile)
        load.url = QUrl::fromLocalFile(load.filePath);
    // The trailing '/' makes the folder itself the base, so relative image paths resolve inside it
    // rather than beside it.
    load.baseUrl = QUrl::fromLocalFile(style.themeFolder + u"/"_s);
    return load;
}

bool IsProgramPageAddress(const QUrl& url, const QString& themeFolder, const QString& pageFolder)
{
    if (!url.isLocalFile())
        return false;
    // path is the address as written, with '.' and '..' removed; resolved follows links and is
    // empty when the file does not exist.
    const QString path = QDir::cleanPath(url.toLocalFile());
    const QString resolved = QFileInfo(path).canonicalFilePath();
    // The prefix must end on a '/' boundary, so "/a/theme" does not contain "/a/themes2"; empty
    // strings never match.
    const auto inside = [](const QString& file, const QString& folder) {
        return !file.isEmpty() && !folder.isEmpty() &&
               (file == folder || file.startsWith(folder + u'/'));
    };
    for (const QString& folder : {themeFolder, pageFolder}) {
        if (folder.isEmpty())
            continue;
        const QString clean = QDir::cleanPath(folder);
        const QString canonical = QFileInfo(clean).canonicalFilePath();
        // Both spellings must agree where they can be had: a link inside the
        // folder may point anywhere.
        if (!inside(path, clean) && !inside(path, canonical))
            continue;
        // If either canonical form is missing, the written path alone decides; otherwise the
        // resolved file must also lie in the resolved folder, so a link inside the theme pointing
        // elsewhere falls through to false.
        if (resolved.isEmpty() || canonical.isEmpty() || inside(resolved, canonical))
            return true;
    }
    return false;
}

bool OpensInBrowser(const QUrl& url)
{
    // Lower-cased, so "HTTPS:" matches too; file, javascript and any other scheme give false.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s || scheme == u"ftp"_s ||
                             scheme == u"mailto"_s);
}

void WritePageFiles(const PageLoad& load)
{
    if (!load.viaFile)
        return;
    if (load.filePath.isEmpty())
        throw PageFileError(u"Không có thư mục riêng để ghi trang: hãy kiểm tra XDG_RUNTIME_DIR "
                            u"và thư mục tạm"_s);
    // QSaveFile replaces mivo.html only on commit, so a failed write leaves the previous page
    // whole.
    QSaveFile page(load.filePath);
    if (!page.open(QIODevice::WriteOnly) || page.write(load.html.toUtf8()) < 0 || !page.commit()) {
        throw PageFileError(u"Không ghi được tệp "_s + load.filePath + u": "_s +
                            page.errorString());
    }
    if (!load.copyToSearch)
        return;
    // QFile::copy never overwrites; search.html always holds the last list.
    if (QFile::exists(load.searchPath) && !QFile::remove(load.searchPath))
        throw PageFileError(u"Không xóa được tệp "_s + load.searchPath);
    if (!QFile::copy(load.filePath, load.searchPath))
        throw PageFileError(u"Không chép được tệp "_s + load.searchPath);
}

QString HighlightSearchText(const QString& highlight)
{
    // The 5 skips the characters of "<sup>"; for example, "run<sup>2" gives "2".
    const qsizetype sup = highlight.lastIndexOf(u"<sup>"_s);
    const QString text = sup < 0 ? highlight : highlight.mid(sup + 5);
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) {
        if (line.size() > kLongHighlightLine)
            return line.left(line.size() - kHighlightLineCut);
    }
    return text;
}

// Matching compares lower-cased text, and a match split across two text nodes is not found.
QString HighlightScript(const QString& text)
{
    // Text nodes are collected first: wrapping a match adds nodes the walk
    // must not visit again.
    return u"(function(needle) {"
           u" if (!needle || !document.body) return 0;"
           u" var lower = needle.toLowerCase(); var marks = 0; var nodes = [];"
           u" var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, null);"
           u" while (walker.nextNode()) {"
           u"  var p = walker.currentNode.parentNode;"
           u"  if (p && (p.nodeName == 'SCRIPT' || p.nodeName == 'STYLE')) continue;"
           u"  nodes.push(walker.currentNode); }"
           u" for (var i = 0; i < nodes.length; i++) {"
           u"  var node = nodes[i];"
           u"  var at = node.data.toLowerCase().indexOf(lower);"
           u"  while (at >= 0) {"
           u"   var match = node.splitText(at); var rest = match.splitText(needle.length);"
           u"   var span = document.createElement('span');"
           u"   span.setAttribute('style', 'background-color: #FFFF79; margin-left: 3px;');"
           u"   match.parentNode.replaceChild(span, match); span.appendChild(match);"
           u"   marks++; node = rest; at = node.data.toLowerCase().indexOf(lower); } }"
           u" return marks; })('"_s +
           JsStringEscape(text) + u"')"_s;
}

} // namespace mivo
