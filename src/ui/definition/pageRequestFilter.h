#pragma once

#include <QString>
#include <QWebEngineUrlRequestInterceptor>

namespace mivo {

// Pages need file access for the theme's pictures and scripts, which also
// lets a page script read any file: script requests (XMLHttpRequest, fetch)
// for file addresses outside the theme folder are blocked here.
class PageRequestFilter : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // The folder whose files page scripts may read; empty: none.
    void setThemeFolder(const QString& folder) { m_themeFolder = folder; }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    QString m_themeFolder;
};

} // namespace mivo
