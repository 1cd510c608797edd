// mivo-reference-service: a local stand-in for the outside services, for
// tests and for trying the program without the network.
//   mivo-reference-service [--port N] [--root DIR] [--api-key KEY]
// Listens on 127.0.0.1 (port 0: any free port) and prints its base address
// as the first line of standard output, then one line per request.

#include "referenceService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"mivo-reference-service"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Local stand-in for Mivo's web services."_s);
    parser.addHelpOption();
    const QCommandLineOption port(u"port"_s, u"Port to listen on (0: any free port)."_s, u"N"_s,
                                  u"0"_s);
    const QCommandLineOption root(u"root"_s, u"Folder holding mivo_<accent>.snd files."_s,
                                  u"DIR"_s);
    const QCommandLineOption apiKey(
        u"api-key"_s, u"The only key the translation API accepts (default: any non-empty)."_s,
        u"KEY"_s);
    parser.addOptions({port, root, apiKey});
    parser.process(app);

    bool portOk = false;
    const uint portNumber = parser.value(port).toUInt(&portOk);
    if (!portOk || portNumber > 65535) {
        std::fprintf(stderr, "--port: a number from 0 to 65535\n");
        return 2;
    }
    mivo::reference::ReferenceService service(
        {.root = parser.value(root), .apiKey = parser.value(apiKey)});
    if (!service.listen(QHostAddress::LocalHost, quint16(portNumber))) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(service.errorString()));
        return 1;
    }
    std::printf("http://127.0.0.1:%u\n", unsigned(service.port()));
    std::fflush(stdout);
    return app.exec();
}
