#pragma once

#include "fixtureBuilder.h"
#include "recordingDialogs.h"

#include "store/dictPaths.h"
#include "store/stores.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace mivo::test {

// A program folder holding the personal dictionary and the pristine user
// files, ready to receive dictionaries that a builder writes into its dic/.
// open() writes the catalogue (the personal dictionary and the given names, in
// that order) and opens the stores as the program does.
class BuiltDictionaryFolder
{
public:
    BuiltDictionaryFolder()
    {
        fx.addDictionary({.name = QStringLiteral("Cá nhân"), .built_in = 1});
        fx.writeUserFiles();
    }
    ~BuiltDictionaryFolder()
    {
        stores.CloseStores();
        DictionaryList().clear();
    }

    QString path(const QString& name) const
    {
        return fx.dicFolder() + name + QStringLiteral(".dic");
    }

    TNodesDatabase& open(const QStringList& names)
    {
        for (const QString& n : names)
            fx.addCatalogueRow({.name = n});
        fx.writeMainStore();
        EXPECT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
        return stores.nodes();
    }

    FixtureBuilder fx;
    RecordingDialogs dialogs;
    Stores stores;
};

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace mivo::test
