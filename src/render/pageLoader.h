#pragma once

#include "config/mivoError.h"
#include "render/pageHead.h"

#include <QString>
#include <QUrl>

// Putting the head in front of a page body and deciding how the browser gets
// the document: from memory, or through the page file mivo.html in the page
// folder (result lists also leave a copy in search.html). The browser itself
// belongs to the window; this side only produces text, paths and files.
namespace mivo {

class PageFileError : public MivoError
{
public:
    // The message names the file in Vietnamese: it is the user message too.
    explicit PageFileError(const QString& message) : MivoError(message, message) {}
};

struct PageLoad
{
    QString html;              // head + body: the complete document
    bool viaFile = false;      // save to filePath, then navigate to url
    bool copyToSearch = false; // result lists: filePath is copied over searchPath as well
    QString filePath;          // page folder + "/mivo.html" (set also for memory loads)
    QString searchPath;        // page folder + "/search.html"
    QUrl url;                  // "file:///" address of filePath; empty for memory loads
    // Memory loads resolve the style sheet's image paths against this
    // (the theme folder as a file address), so pictures show either way.
    QUrl baseUrl;
};

// The head of style followed by body.
QString ComposeDocument(const PageStyle& style, const QString& body);

// Where the page file goes: the user's private runtime folder of this program
// folder (InstanceRuntimeFolder). Never the theme folder, which an installed
// program shares read-only with every user; pages reach the theme's pictures
// by their full addresses. Empty when the user has no such folder.
QString PageFolder();

// The document and how to load it. A result list goes through the page file in
// pageFolder and leaves a copy in search.html; otherwise loadThroughFile
// chooses the page file (no copy) over memory.
PageLoad PreparePageLoad(const PageStyle& style, const QString& body, bool resultList,
                         bool loadThroughFile, const QString& pageFolder = PageFolder());

// Whether url is one of the program's own pages: a file address inside
// themeFolder or pageFolder (or one of those folders, the base of a page
// loaded from memory). Paths are compared cleaned and with links resolved,
// so "theme/../elsewhere" is not inside.
bool IsProgramPageAddress(const QUrl& url, const QString& themeFolder, const QString& pageFolder);

// An address a link may open in the user's browser: http, https, ftp, mailto.
bool OpensInBrowser(const QUrl& url);

// For a load by file: writes html as UTF-8 to filePath and, when asked, copies it
// over searchPath. Does nothing for a memory load. Throws PageFileError when a
// file cannot be written or there is no page folder.
void WritePageFiles(const PageLoad& load);

// The text searched for in a loaded page for the window's highlight text: the
// part after the last "<sup>" (all of it when there is none); when a line of that
// is longer than 40 characters, the first such line without its last 4
// characters.
QString HighlightSearchText(const QString& highlight);

// A script that marks every case-insensitive match of text in the document body
// with a yellow span. Matches are looked for inside each text node; the script
// returns the number of marks it made. text is inserted as a script string.
QString HighlightScript(const QString& text);

} // namespace mivo
