#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace mivo::test {

struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the real mivo-cli on a program folder and collects its output.
inline CliResult RunCli(const QString& programFolder, const QStringList& args)
{
    QProcess p;
    p.setProgram(QStringLiteral(MIVO_CLI_PATH));
    p.setArguments(QStringList{QStringLiteral("--program-dir"), programFolder} + args);
    p.start();
    p.waitForFinished(60000);
    CliResult r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace mivo::test
