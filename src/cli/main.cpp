// mivo-cli: the program's stores and lookups from a terminal. The same main
// makes mivo-cli-media and mivo-cli-import, which differ in the commands
// linked in (see README.md).

#include "cli/commandLine.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    return mivo::cli::RunCommandLine(argv);
}
