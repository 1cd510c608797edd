#pragma once

#include <QByteArray>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

#include <functional>

namespace mivo {

// Serves the resources of imported dictionaries (store/dictionaryResources.h)
// to the pages: "mivo-res:/DICTIONARY/PATH" answers the stored bytes with the
// type of their ending; anything else, another method, an unknown or
// unservable resource fails. Nothing is read from files or the network.
class ResourceSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    using Reader = std::function<QByteArray(const QString& dictionary, const QString& key)>;

    explicit ResourceSchemeHandler(Reader reader, QObject* parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // Declares the scheme to the browser engine; before the application
    // object exists, once per process.
    static void RegisterScheme();

private:
    Reader m_reader;
};

} // namespace mivo
