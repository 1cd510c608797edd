#include "config/programFolder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << mivo::ProgramFolder() << Qt::endl;
    return 0;
}
