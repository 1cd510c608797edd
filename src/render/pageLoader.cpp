#include "render/pageLoader.h"

#include "render/escape.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

constexpr qsizetype kLongHighlightLine = 40;
constexpr qsizetype kHighlightLineCut = 4;

} // namespace

QString ComposeDocument(const PageStyle& style, const QString& body)
{
    return PageHead(style) + body;
}

PageLoad PreparePageLoad(const PageStyle& style, const QString& body, bool resultList,
                         bool loadThroughFile)
{
    PageLoad load;
    load.html = ComposeDocument(style, body);
    load.filePath = style.themeFolder + u"/mivo.html"_s;
    load.searchPath = style.themeFolder + u"/search.html"_s;
    load.viaFile = resultList || loadThroughFile;
    load.copyToSearch = resultList;
    if (load.viaFile)
        load.url = QUrl::fromLocalFile(load.filePath);
    load.baseUrl = QUrl::fromLocalFile(style.themeFolder + u"/"_s);
    return load;
}

void WritePageFiles(const PageLoad& load)
{
    if (!load.viaFile)
        return;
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
    const qsizetype sup = highlight.lastIndexOf(u"<sup>"_s);
    const QString text = sup < 0 ? highlight : highlight.mid(sup + 5);
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) {
        if (line.size() > kLongHighlightLine)
            return line.left(line.size() - kHighlightLineCut);
    }
    return text;
}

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
