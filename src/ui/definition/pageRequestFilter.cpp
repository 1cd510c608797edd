#include "ui/definition/pageRequestFilter.h"

#include <QDir>
#include <QUrl>

namespace mivo {

void PageRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const auto type = info.resourceType();
    if (type != QWebEngineUrlRequestInfo::ResourceTypeXhr || !info.requestUrl().isLocalFile())
        return;
    // Cleaned paths, so "theme/../secret" cannot pass as inside the theme.
    const QString path = QDir::cleanPath(info.requestUrl().toLocalFile());
    const QString theme = QDir::cleanPath(m_themeFolder);
    if (m_themeFolder.isEmpty() || !path.startsWith(theme + u'/'))
        info.block(true);
}

} // namespace mivo
