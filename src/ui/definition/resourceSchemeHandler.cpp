/*
 * Serves the resource scheme to the pages: each request is checked for method and address, then
 * its bytes come from the injected reader and are answered with the type that ResourceMimeType
 * gives the key. RegisterScheme is a separate static step that has to run before the application
 * object exists, ahead of any handler instance.
 */
#include "ui/definition/resourceSchemeHandler.h"

#include "store/dictionaryResources.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

using namespace Qt::StringLiterals;

namespace mivo {

ResourceSchemeHandler::ResourceSchemeHandler(Reader reader, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), m_reader(std::move(reader))
{
}

void ResourceSchemeHandler::RegisterScheme()
{
    QWebEngineUrlScheme scheme(QByteArray(kResourceScheme.data(), kResourceScheme.size()));
    // "mivo-res:/dictionary/path": relative addresses in a style sheet resolve
    // within the dictionary. Local: only the program's own pages may load it.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void ResourceSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    QString dictionary;
    QString key;
    // Any method but GET, or an address ParseResourceUrl rejects, fails as an invalid URL before
    // the reader is ever called.
    if (job->requestMethod() != "GET" || !ParseResourceUrl(job->requestUrl(), dictionary, key)) {
        job->fail(QWebEngineUrlRequestJob::UrlInvalid);
        return;
    }
    const QByteArray type = ResourceMimeType(key);
    // The reader is only called when the key's ending has a type and a reader was given; no type,
    // no reader and empty bytes all end the same way, as not found.
    const QByteArray data = type.isEmpty() || !m_reader ? QByteArray() : m_reader(dictionary, key);
    if (data.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The buffer is parented to the job, so it is freed with the job rather than by this handler.
    auto* buffer = new QBuffer(job);
    buffer->setData(data);
    job->reply(type, buffer);
}

} // namespace mivo
