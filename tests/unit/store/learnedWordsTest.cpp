/*
 * Tests the learned-word functions, which work on the Learned.words table through the nodes
 * database, and the MarkKnown and MarkUnknown pair, which also update the learned column of the
 * history rows. AddLearned stores a word under the current dictionary, once per dictionary.
 * IsLearned, LearnedCount and LearnedTitles read it back, and RemoveLearned deletes one
 * dictionary's row. The common-word marks change Vocabulary.commons instead. Where a test sets no
 * dictionary, words land under AVA.
 */
#include "userDataFixture.h"

#include "platform/userName.h"
#include "store/dictPaths.h"
#include "store/learnedWords.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

class LearnedWordsTest : public UserDataTest
{
protected:
    // Reads one column of the Learned.words row for a title and dictionary. The column name is
    // pasted into the SQL, so callers pass fixed names only.
    static QString learnedField(const QString& title, const QString& dicName, const QString& column)
    {
        return nodes().QueryValue(u"SELECT "_s + column +
                                      u" FROM Learned.words WHERE title = ? AND dic_name = ?"_s,
                                  {title, dicName});
    }
};

TEST_F(LearnedWordsTest, AddLearnedStoresTheWordInTheCurrentDictionary)
{
    struct Case
    {
        QString current;
        QString stored;
    };
    // The dictionary the caller names is not used.
    const Case cases[] = {{u"Auto"_s, u"AVA"_s}, {u"Cá nhân"_s, u"Cá nhân"_s}};
    // Ids count up across the cases: the AVA row gets 1 and the Cá nhân row gets 2.
    int expectedId = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current.toStdString());
        // Auto is stored as AVA, while a named dictionary is stored as itself.
        nodes().SetCurrentDictionary(c.current);
        EXPECT_TRUE(AddLearned(
            nodes(), {.dic_name = u"Other"_s, .title = u"apple"_s, .note = u"ghi chú"_s}));
        ++expectedId;
        EXPECT_TRUE(IsLearned(nodes(), u"apple"_s, c.stored));
        EXPECT_FALSE(IsLearned(nodes(), u"apple"_s, u"Other"_s));
        EXPECT_EQ(learnedField(u"apple"_s, c.stored, u"id"_s), QString::number(expectedId));
        EXPECT_EQ(learnedField(u"apple"_s, c.stored, u"note"_s), u"ghi chú"_s);
        EXPECT_EQ(learnedField(u"apple"_s, c.stored, u"user"_s), CurrentUserName());
        const QRegularExpression stamp(u"^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"_s);
        EXPECT_TRUE(stamp.match(learnedField(u"apple"_s, c.stored, u"learned_on"_s)).hasMatch());

        // Once per dictionary: a second marking writes nothing and succeeds.
        EXPECT_TRUE(AddLearned(nodes(), {.title = u"apple"_s}));
        // The repeated marking added no row, so the count still equals the last id.
        EXPECT_EQ(LearnedCount(nodes()), expectedId);
    }
}

TEST_F(LearnedWordsTest, CountAndTitlesListAWordOncePerDictionary)
{
    EXPECT_EQ(LearnedCount(nodes()), 0);
    EXPECT_TRUE(LearnedTitles(nodes()).isEmpty());

    AddLearned(nodes(), {.title = u"apple"_s});
    AddLearned(nodes(), {.title = u"house"_s});
    nodes().SetCurrentDictionary(u"Cá nhân"_s);
    AddLearned(nodes(), {.title = u"apple"_s});

    EXPECT_EQ(LearnedCount(nodes()), 3);
    // Titles come back in the order they were added, with apple once for each dictionary.
    EXPECT_EQ(LearnedTitles(nodes()), (QStringList{u"apple"_s, u"house"_s, u"apple"_s}));
}

TEST_F(LearnedWordsTest, IsLearnedMatchesTitleAndDictionaryExactly)
{
    AddLearned(nodes(), {.title = u"don't"_s});
    EXPECT_TRUE(IsLearned(nodes(), u"don't"_s, u"AVA"_s));
    EXPECT_FALSE(IsLearned(nodes(), u"don't"_s, u"Cá nhân"_s));
    EXPECT_FALSE(IsLearned(nodes(), u"don"_s, u"AVA"_s));
    // The title is matched as a value, so a quoted SQL fragment finds nothing.
    EXPECT_FALSE(IsLearned(nodes(), u"' OR 1=1 --"_s, u"AVA"_s));
    // A row whose id is 0 does not count.
    nodes().Exec(u"INSERT INTO Learned.words (id, dic_name, title) VALUES (0, 'AVA', 'zero')"_s);
    EXPECT_FALSE(IsLearned(nodes(), u"zero"_s, u"AVA"_s));
}

TEST_F(LearnedWordsTest, RemoveLearnedDeletesOnlyThatDictionary)
{
    AddLearned(nodes(), {.title = u"apple"_s});
    nodes().SetCurrentDictionary(u"Cá nhân"_s);
    AddLearned(nodes(), {.title = u"apple"_s});

    EXPECT_TRUE(RemoveLearned(nodes(), {.dic_name = u"AVA"_s, .title = u"apple"_s}));
    EXPECT_FALSE(IsLearned(nodes(), u"apple"_s, u"AVA"_s));
    EXPECT_TRUE(IsLearned(nodes(), u"apple"_s, u"Cá nhân"_s));
    // Nothing to delete is still a completed delete.
    EXPECT_TRUE(RemoveLearned(nodes(), {.dic_name = u"AVA"_s, .title = u"never"_s}));
    // Only the Cá nhân apple is left.
    EXPECT_EQ(LearnedCount(nodes()), 1);
}

TEST_F(LearnedWordsTest, RemoveLearnedReportsAFailedDelete)
{
    // With the Learned database detached, the delete has no table, so RemoveLearned returns false.
    nodes().Detach(u"Learned"_s);
    struct Reattach
    {
        // Reattaches on scope exit, even when an assertion ends the test early, so the fixture's
        // later steps find Learned again.
        ~Reattach() { nodes().Attach(LearnedFileName(), u"Learned"_s); }
    } reattach;
    EXPECT_FALSE(RemoveLearned(nodes(), {.dic_name = u"AVA"_s, .title = u"apple"_s}));
    // MarkUnknown then leaves the history alone.
    add(u"apple"_s, u"AVA"_s, u"rồi"_s);
    // The failed removal stops MarkUnknown before it touches the history, so the row keeps rồi.
    EXPECT_FALSE(MarkUnknown(nodes(), histories(), {.dic_name = u"AVA"_s, .title = u"apple"_s}));
    EXPECT_EQ(historyField(1, u"learned"_s), u"rồi"_s);
}

TEST_F(LearnedWordsTest, MarkKnownMarksTheHistoryRowsOfEveryDictionary)
{
    add(u"apple"_s, u"AVA"_s);
    add(u"apple"_s, u"Cá nhân"_s);
    add(u"house"_s, u"AVA"_s);

    // MarkKnown learns the word in the current dictionary, AVA, and sets rồi on apple's history
    // rows in both dictionaries, leaving house alone.
    EXPECT_TRUE(MarkKnown(nodes(), histories(), {.title = u"apple"_s}));
    EXPECT_TRUE(IsLearned(nodes(), u"apple"_s, u"AVA"_s));
    EXPECT_EQ(historyField(1, u"learned"_s), u"rồi"_s);
    EXPECT_EQ(historyField(2, u"learned"_s), u"rồi"_s);
    EXPECT_EQ(historyField(3, u"learned"_s), u"chưa"_s);

    // MarkUnknown removes only the AVA learned row, but it resets the history rows of every
    // dictionary.
    EXPECT_TRUE(MarkUnknown(nodes(), histories(), {.dic_name = u"AVA"_s, .title = u"apple"_s}));
    EXPECT_FALSE(IsLearned(nodes(), u"apple"_s, u"AVA"_s));
    EXPECT_EQ(historyField(1, u"learned"_s), u"chưa"_s);
    EXPECT_EQ(historyField(2, u"learned"_s), u"chưa"_s);
}

TEST_F(LearnedWordsTest, MarkUnknownOfANeverLearnedWordSucceeds)
{
    add(u"house"_s, u"AVA"_s, u"rồi"_s);
    // Having nothing to remove still counts as success, and the history row is set back to chưa.
    EXPECT_TRUE(MarkUnknown(nodes(), histories(), {.dic_name = u"AVA"_s, .title = u"house"_s}));
    EXPECT_EQ(historyField(1, u"learned"_s), u"chưa"_s);
    EXPECT_EQ(LearnedCount(nodes()), 0);
}

TEST_F(LearnedWordsTest, MarkCommonLearnedAndUnlearnedTouchThatCoreWordOnly)
{
    // A title absent from Vocabulary.commons adds no row, so the table keeps its three.
    MarkCommonLearned(nodes(), u"don't"_s);
    MarkCommonLearned(nodes(), u"not listed"_s);
    const auto commonLearned = [](const QString& title) {
        return nodes().QueryValue(u"SELECT learned FROM Vocabulary.commons WHERE title = ?"_s,
                                  {title});
    };
    EXPECT_EQ(commonLearned(u"don't"_s), u"rồi"_s);
    EXPECT_EQ(commonLearned(u"apple"_s), u"chưa"_s);
    EXPECT_EQ(commonLearned(u"house"_s), u"chưa"_s);
    EXPECT_EQ(nodes().QueryValue(u"SELECT count(*) FROM Vocabulary.commons"_s), u"3"_s);

    // Unmarking leaves don't with a learned value that reads as a null string, not chưa.
    MarkCommonUnlearned(nodes(), u"don't"_s);
    EXPECT_EQ(commonLearned(u"don't"_s), QString());
    EXPECT_EQ(commonLearned(u"apple"_s), u"chưa"_s);
}

} // namespace
