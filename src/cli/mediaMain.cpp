// mivo-cli-media: the terminal's commands that need sound, voices or the
// network (play, speak, translate). mivo-cli hands them over with its own
// arguments; run alone it takes the same command line.

#include "cli/commandLine.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    return mivo::cli::RunCommandLine(argv);
}
