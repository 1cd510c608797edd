/*
 * Tests the short commands exchanged with pages: FormatPageCommand and ParsePageCommand round-trip
 * over the shared case table, every keyword kind has a distinct keyword, and malformed strings
 * parse to a default PageCommand. It also checks that a word containing a bar cannot turn into
 * another command, that the double-click tail matches the full format, and that apostrophes are
 * escaped and restored.
 */
#include "qStringPrinter.h"

#include "pageCommandCases.h"

#include "format/pageCommand.h"

#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

using K = PageCommandKind;

// Each table row must format to its sent string with its apostrophe choice and parse back to the
// same command.
TEST(PageCommand, EveryKindFormatsAndParsesBack)
{
    std::set<K> kinds;
    for (const mivo::test::PageCommandCase& c : mivo::test::PageCommandCases()) {
        SCOPED_TRACE(c.sent.toStdString());
        EXPECT_EQ(FormatPageCommand(c.command, c.apostrophes), c.sent);
        EXPECT_EQ(ParsePageCommand(c.sent), c.command);
        kinds.insert(c.command.kind);
    }
    // The table covers every kind but Unknown.
    EXPECT_EQ(kinds.size(), std::size_t(K::PlayResource));
    EXPECT_FALSE(kinds.contains(K::Unknown));
}

TEST(PageCommand, KeywordsAreDistinctAndOnlyForKeywordKinds)
{
    EXPECT_EQ(PageCommandKeyword(K::Word), QString());
    EXPECT_EQ(PageCommandKeyword(K::Unknown), QString());
    std::set<QString> keywords;
    // Walks the kinds numerically from Play to PlayResource; each one needs a keyword with the
    // shared prefix.
    for (int k = int(K::Play); k <= int(K::PlayResource); ++k) {
        const QString keyword = PageCommandKeyword(K(k));
        EXPECT_TRUE(keyword.startsWith(u"mivo_"_s)) << k;
        keywords.insert(keyword);
        // The keyword alone reads back as its kind.
        EXPECT_EQ(ParsePageCommand(keyword).kind, K(k)) << keyword.toStdString();
    }
    // The set size equals the number of kinds in the range only if no two kinds share a keyword.
    EXPECT_EQ(keywords.size(), std::size_t(K::PlayResource) - std::size_t(K::Play) + 1);
    // A default command formats to an empty string.
    EXPECT_EQ(FormatPageCommand(PageCommand()), QString());
}

TEST(PageCommand, CommandsAsPagesSendThem)
{
    struct Read
    {
        QString sent;
        PageCommand command;
    };
    // The cases show a trailing '-' meaning FromMemory and its absence meaning ThroughFile:
    // "|Auto-" versus "|AVA".
    const Read cases[] = {
        // The word is trimmed, the dictionary is not.
        {u" mouse |Auto-"_s, WordCommand(u"mouse"_s, u"Auto"_s, WordLoad::FromMemory)},
        // One trailing bar is no piece.
        {u"house|AVA|"_s, WordCommand(u"house"_s, u"AVA"_s, WordLoad::ThroughFile)},
        // Word commands know one apostrophe encoding only.
        {u"oxxx-xxxclock|AVA-"_s, WordCommand(u"oxxx-xxxclock"_s, u"AVA"_s, WordLoad::FromMemory)},
        {u"|AVA-"_s, WordCommand(QString(), u"AVA"_s, WordLoad::FromMemory)},
        {u"house|-"_s, WordCommand(u"house"_s, QString(), WordLoad::FromMemory)},
        {u"mivo_stop|x"_s, KeywordCommand(K::Stop, u"x"_s)},
        {u"a|b|c"_s, PageCommand()},
        {u"house"_s, PageCommand()},
        // Learned markers: "!" needs a word of two characters, "^" comes first.
        {u"!a"_s, PageCommand()},
        {u"^"_s, PageCommand()},
        {u"!go^"_s, LearnedMarkCommand(K::HistoryLearned, u"!go"_s)},
        {u"house^|AVA"_s, WordCommand(u"house^"_s, u"AVA"_s, WordLoad::ThroughFile)},
        {QString(), PageCommand()},
        // A keyword anywhere else makes no word.
        {u"amivo_play|x-"_s, PageCommand()},
        {u"house|mivo_stop"_s, PageCommand()},
        {u"mivo_playing|AVA-"_s, PageCommand()},
    };
    for (const Read& c : cases)
        EXPECT_EQ(ParsePageCommand(c.sent), c.command) << c.sent.toStdString();
}

TEST(PageCommand, AWordHoldingABarIsNeverReadAsAnotherWord)
{
    // A word containing a bar formats to a string the parser rejects, so it yields a default
    // command instead of another word or dictionary.
    for (const QString& word : {u"a|b"_s, u"|"_s, u"a|"_s}) {
        for (const WordLoad load : {WordLoad::ThroughFile, WordLoad::FromMemory}) {
            const QString sent = FormatPageCommand(WordCommand(word, u"AVA"_s, load));
            EXPECT_EQ(ParsePageCommand(sent), PageCommand()) << sent.toStdString();
        }
    }
}

TEST(PageCommand, TheDoubleClickScriptAppendsTheTail)
{
    // The tail is the bar, the dictionary and the load marker; prefixing a word gives the same
    // string as formatting the whole command.
    EXPECT_EQ(WordCommandTail(u"Auto"_s, WordLoad::FromMemory), u"|Auto-"_s);
    EXPECT_EQ(u"word"_s + WordCommandTail(u"AVA"_s, WordLoad::KeepChoice),
              FormatPageCommand(WordCommand(u"word"_s, u"AVA"_s, WordLoad::KeepChoice)));
}

TEST(Apostrophes, EscapeAndUnescapeRoundTrip)
{
    // Every apostrophe becomes the same fixed digit sequence, so none remain, and
    // UnescapeApostrophes restores them, even between bars. Text without apostrophes is unchanged.
    const QString text = u"it's O'Neil's ''"_s;
    const QString escaped = EscapeApostrophes(text);
    EXPECT_EQ(escaped, u"it11011980s O11011980Neil11011980s 1101198011011980"_s);
    EXPECT_FALSE(escaped.contains(u'\''));
    EXPECT_EQ(UnescapeApostrophes(escaped), text);
    EXPECT_EQ(UnescapeApostrophes(u"x|11011980|y"_s), u"x|'|y"_s);
    EXPECT_EQ(EscapeApostrophes(u"none"_s), u"none"_s);
}

} // namespace
