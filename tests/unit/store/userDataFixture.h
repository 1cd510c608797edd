#pragma once

#include "fixtureBuilder.h"
#include "recordingDialogs.h"

#include "store/catalogue.h"
#include "store/historiesDatabase.h"
#include "store/stores.h"

#include <gtest/gtest.h>

#include <memory>

namespace mivo::test {

// One installed program folder and one pair of open stores per suite (every
// keyed open costs a key derivation); each test starts from empty user tables.
//
// AVA holds apple, house, book, tree, cat, dog; "Cá nhân" holds apple; the core
// vocabulary list holds apple, house and don't.
class UserDataTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        using namespace Qt::StringLiterals;
        fx = std::make_unique<FixtureBuilder>();
        fx->addDictionary({.name = u"AVA"_s,
                           .entries = {{.title = u"apple"_s, .body = u"quả táo"_s},
                                       {.title = u"house"_s, .body = u"ngôi nhà"_s},
                                       {.title = u"book"_s, .body = u"quyển sách"_s},
                                       {.title = u"tree"_s, .body = u"cái cây"_s},
                                       {.title = u"cat"_s, .body = u"con mèo"_s},
                                       {.title = u"dog"_s, .body = u"con chó"_s}},
                           .tables = KodauTable,
                           .built_in = 1,
                           .ord = 1});
        fx->addDictionary(
            {.name = u"Cá nhân"_s, .entries = {{.title = u"apple"_s, .body = u"táo"_s}}, .ord = 2});
        fx->writeMainStore();
        fx->writeUserFiles(QString(), {u"apple"_s, u"house"_s, u"don't"_s});
        stores = std::make_unique<Stores>();
        RecordingDialogs startup;
        ASSERT_TRUE(startup.noticed(stores->OpenStores()).ok);
    }

    static void TearDownTestSuite()
    {
        stores.reset();
        fx.reset();
        DictionaryList().clear();
    }

    void SetUp() override
    {
        using namespace Qt::StringLiterals;
        fx->activate();
        histories().Exec(u"DELETE FROM histories"_s);
        nodes().Exec(u"DELETE FROM Learned.words"_s);
        nodes().Exec(u"UPDATE Vocabulary.commons SET learned = ?"_s, {u"chưa"_s});
        nodes().SetCurrentDictionary(u"Auto"_s);
        histories().setHistoryPosition(0);
    }

    static THistoriesDatabase& histories() { return stores->histories(); }
    static TNodesDatabase& nodes() { return stores->nodes(); }

    // Records a lookup the way the lookup flow does.
    qint64 add(const QString& title, const QString& dicName = QStringLiteral("AVA"),
               const QString& learned = QStringLiteral("chưa"), const QString& note = QString())
    {
        return histories()
            .AddHistory({.title = title,
                         .dic_name = dicName,
                         .result = QStringLiteral("có"),
                         .learned = learned,
                         .note = note})
            .id;
    }

    // Column of history row id as text.
    static QString historyField(qint64 id, const QString& column)
    {
        return histories().QueryValue(QStringLiteral("SELECT ") + column +
                                          QStringLiteral(" FROM histories WHERE id = ?"),
                                      {QString::number(id)});
    }

    static inline std::unique_ptr<FixtureBuilder> fx;
    static inline std::unique_ptr<Stores> stores;
    RecordingDialogs dialogs;
};

} // namespace mivo::test
