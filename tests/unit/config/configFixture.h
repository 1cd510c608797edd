#pragma once

#include "config/dataDirectory.h"
#include "config/programFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Readable failure output for Qt strings.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << bytes.toStdString() << '"';
}

namespace mivo::test {

// A fresh, empty program folder per test; the held data directory is
// forgotten on both ends so no test sees another's choice.
class ProgramFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SetProgramFolder(m_dir.path());
        ResetDataDirectory();
    }

    void TearDown() override
    {
        SetProgramFolder(QString());
        ResetDataDirectory();
    }

    // Program folder, ending with '/'.
    QString folder() const { return ProgramFolder(); }
    QString path(const QString& relative) const { return ProgramFolder() + relative; }

    // Writes bytes to a path below the program folder (or an absolute path),
    // creating folders on the way.
    static void writeBytes(const QString& file, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }

    static QByteArray readBytes(const QString& file)
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return QByteArray();
        return in.readAll();
    }

    void writeIni(const QByteArray& bytes) const { writeBytes(SettingsFilePath(), bytes); }
    QByteArray iniBytes() const { return readBytes(SettingsFilePath()); }

private:
    QTemporaryDir m_dir;
};

} // namespace mivo::test
