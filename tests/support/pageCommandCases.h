/*
 * Defines the table of page commands and the exact string a page sends for each, for the tests,
 * plus a PrintTo that lets GoogleTest show a PageCommand in failure messages. Each case pairs a
 * command built by WordCommand, LearnedMarkCommand or KeywordCommand with an apostrophe setting
 * and the expected text. The cases show the syntax. A word command is word, '|', dictionary, then
 * '-' for FromMemory, '+' for KeepChoice and nothing for ThroughFile. A history mark ends in '^'
 * and a common mark starts with '!'. A keyword command is a mivo_ name with an optional '|'
 * argument.
 */
#pragma once

#include "format/pageCommand.h"

#include <QList>
#include <QString>

#include <ostream>

// Every kind of page command with the string a page sends for it, on words that
// hold apostrophes, quotes and the characters the syntax and the page use.
namespace mivo {

// GoogleTest finds this by argument-dependent lookup because it sits in PageCommand's namespace;
// kind and load are printed as their integer values.
inline void PrintTo(const PageCommand& c, std::ostream* os)
{
    *os << "{kind " << int(c.kind) << ", word \"" << c.word.toStdString() << "\", dictionary \""
        << c.dictionary.toStdString() << "\", load " << int(c.load) << '}';
}

} // namespace mivo

namespace mivo::test {

struct PageCommandCase
{
    PageCommand command;
    // With Marker, an apostrophe in a word command or learned mark is sent as a marker string, as
    // the two "o'clock|AVA-" cases show; AsTheyAre leaves it.
    WordApostrophes apostrophes;
    // The exact text; a '|', '-' or '+' inside a word or argument is not escaped, as
    // "take-off|AVA-" and "mivo_play|a|b-c+" show.
    QString sent;
};

inline const QList<PageCommandCase>& PageCommandCases()
{
    using namespace Qt::StringLiterals;
    using K = PageCommandKind;
    using A = WordApostrophes;
    // A function-local static, built on the first call and shared by every later one. Keyword
    // arguments replace an apostrophe with their own string whatever the setting, except
    // CoreVocabulary, which keeps it.
    static const QList<PageCommandCase> cases = {
        {WordCommand(u"house"_s, u"AVA"_s, WordLoad::FromMemory), A::AsTheyAre, u"house|AVA-"_s},
        {WordCommand(u"house"_s, u"Anh Anh"_s, WordLoad::ThroughFile), A::AsTheyAre,
         u"house|Anh Anh"_s},
        {WordCommand(u"Unit 1. PRESENT CONTINUOUS"_s, u"grammar"_s, WordLoad::KeepChoice),
         A::AsTheyAre, u"Unit 1. PRESENT CONTINUOUS|grammar+"_s},
        {WordCommand(u"o'clock"_s, u"AVA"_s, WordLoad::FromMemory), A::Marker,
         u"o11011980clock|AVA-"_s},
        {WordCommand(u"o'clock"_s, u"AVA"_s, WordLoad::FromMemory), A::AsTheyAre,
         u"o'clock|AVA-"_s},
        {WordCommand(u"say \"hi\""_s, u"Việt Anh"_s, WordLoad::ThroughFile), A::Marker,
         u"say \"hi\"|Việt Anh"_s},
        {WordCommand(u"take-off"_s, u"AVA"_s, WordLoad::FromMemory), A::AsTheyAre,
         u"take-off|AVA-"_s},
        {WordCommand(u"re-"_s, u"AVA"_s, WordLoad::ThroughFile), A::AsTheyAre, u"re-|AVA"_s},
        {WordCommand(u"C++"_s, u"AVA"_s, WordLoad::KeepChoice), A::AsTheyAre, u"C++|AVA+"_s},
        {WordCommand(u"50% <b>&amp; \\n</script>"_s, u"AVA"_s, WordLoad::FromMemory), A::Marker,
         u"50% <b>&amp; \\n</script>|AVA-"_s},
        {WordCommand(u"giăng 1"_s, u"Bible"_s, WordLoad::FromMemory), A::AsTheyAre,
         u"giăng 1|Bible-"_s},
        {LearnedMarkCommand(K::HistoryLearned, u"o'clock"_s), A::Marker, u"o11011980clock^"_s},
        {LearnedMarkCommand(K::HistoryLearned, u"go"_s), A::AsTheyAre, u"go^"_s},
        {LearnedMarkCommand(K::CommonLearned, u"go"_s), A::AsTheyAre, u"!go"_s},
        {LearnedMarkCommand(K::CommonLearned, u"don't"_s), A::Marker, u"!don11011980t"_s},
        {KeywordCommand(K::GrammarList), A::AsTheyAre, u"grammar.html"_s},
        {KeywordCommand(K::Play, u"o'clock"_s), A::AsTheyAre, u"mivo_play|oxxx-xxxclock"_s},
        {KeywordCommand(K::Play, u"a|b-c+"_s), A::AsTheyAre, u"mivo_play|a|b-c+"_s},
        {KeywordCommand(K::Play), A::AsTheyAre, u"mivo_play|"_s},
        {KeywordCommand(K::PlayResource, u"EJ Z/sounds/o'clock.mp3"_s), A::AsTheyAre,
         u"mivo_play_resource|EJ Z/sounds/oxxx-xxxclock.mp3"_s},
        {KeywordCommand(K::Stop), A::AsTheyAre, u"mivo_stop"_s},
        {KeywordCommand(K::PlayAll), A::AsTheyAre, u"mivo_play_all"_s},
        {KeywordCommand(K::StopAll), A::AsTheyAre, u"mivo_stop_all"_s},
        // "%25" must not reach the page's script as "%" (javascript: addresses).
        {KeywordCommand(K::OriginalWordPlay, u"say \"hi\" 100%25"_s), A::AsTheyAre,
         u"mivo_originalword_play|say \"hi\" 100%25"_s},
        {KeywordCommand(K::OriginalWordStop), A::AsTheyAre, u"mivo_originalword_stop"_s},
        {KeywordCommand(K::Learned, u"don't"_s), A::AsTheyAre, u"mivo_learned|donxxx-xxxt"_s},
        {KeywordCommand(K::RemoveLearned, u"it's a|b"_s), A::AsTheyAre,
         u"mivo_removelearned|itxxx-xxxs a|b"_s},
        {KeywordCommand(K::AllLearned), A::AsTheyAre, u"mivo_all_learned"_s},
        {KeywordCommand(K::Pravo, u"house"_s), A::Marker, u"mivo_pravo|house"_s},
        {KeywordCommand(K::EditPravo), A::AsTheyAre, u"mivo_edit_pravo"_s},
        {KeywordCommand(K::SyncPravo), A::AsTheyAre, u"mivo_sync_pravo"_s},
        {KeywordCommand(K::MyVocabulary), A::AsTheyAre, u"mivo_my_voc"_s},
        {KeywordCommand(K::CoreVocabulary, u"o'clock"_s), A::AsTheyAre, u"mivo_3000|o'clock"_s},
        {KeywordCommand(K::Excel), A::AsTheyAre, u"mivo_excel"_s},
    };
    return cases;
}

} // namespace mivo::test
