// mivo-cli: the program's stores and lookups from a terminal. It links Qt Core
// and the stores only, so a lookup starts fast; the commands that need sound,
// voices or the network run in mivo-cli-media (mediaMain.cpp).

#include "cli/commandLine.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    return mivo::cli::RunCommandLine(argv);
}
