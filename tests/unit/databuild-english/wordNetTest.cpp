/*
 * Tests parsing of WordNet 3.0 data and exception lines. ParseDataLine reads one synset line for
 * an expected word class into a DataLine. It holds the Synset with offset, words, pointers,
 * definition and examples, plus the pointers' target offsets and classes in lists parallel to the
 * pointer list. SplitGloss divides the text after the bar into a definition and quoted examples.
 * LemmaKey and DisplayWord convert between underscore keys and spaced words, and
 * ParseExceptionLine turns an inflected form and its bases into pairs.
 */
#include "wordNet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo::english;

namespace {

// Lines as they appear in WordNet 3.0's data files.
const QByteArray kVerbLine =
    "00001740 29 v 04 breathe 0 take_a_breath 0 respire 0 suspire 3 003 * 00005041 v 0000 "
    "+ 03110323 a 0301 ^ 00004227 v 0103 02 + 02 00 + 08 00 | draw air into, and expel out "
    "of, the lungs; \"I can breathe better when the air is clean\"; \"The patient is "
    "respiring\"  \n";
// The class letter s marks an adjective satellite, and the (a) after the second word is a marker
// the parser strips. Unlike kVerbLine, the line ends in spaces with no newline.
const QByteArray kSatelliteLine =
    "00005205 00 s 02 absolute 0 downright(a) 0 001 & 00004980 a 0000 | complete and "
    "without restriction or qualification; sometimes used informally as intensifiers; "
    "\"absolute freedom\"; \"an absolute dimwit\"  ";

} // namespace

TEST(WordNetDataLine, ParsesWordsPointersAndGloss)
{
    DataLine line;
    ASSERT_TRUE(ParseDataLine(kVerbLine, WordClass::Verb, line));
    const Synset& s = line.synset;
    // The offset is the first field read as decimal: 00001740 gives 1740.
    EXPECT_EQ(s.offset, 1740u);
    EXPECT_EQ(s.wordClass, WordClass::Verb);
    EXPECT_FALSE(s.satellite);
    EXPECT_EQ(s.words, (QStringList{u"breathe"_s, u"take_a_breath"_s, u"respire"_s, u"suspire"_s}));
    // The count 003 gives three pointer groups of symbol, offset, class and source/target. The
    // frame list after them (02 + 02 00 + 08 00) adds no pointers.
    ASSERT_EQ(s.pointers.size(), 3);
    EXPECT_EQ(s.pointers.at(1).symbol, u"+"_s);
    // The four hex digits 0301 split into source word 3 and target word 1.
    EXPECT_EQ(s.pointers.at(1).source, 3);
    EXPECT_EQ(s.pointers.at(1).targetWord, 1);
    EXPECT_EQ(line.targetOffsets, (QList<quint32>{5041, 3110323, 4227}));
    // The second pointer's class letter a maps to Adjective.
    EXPECT_EQ(line.targetClasses.at(1), WordClass::Adjective);
    // The definition ends at the first semicolon. The quoted parts after it become the examples
    // without their quotes.
    EXPECT_EQ(s.definition, u"draw air into, and expel out of, the lungs"_s);
    EXPECT_EQ(s.examples, (QStringList{u"I can breathe better when the air is clean"_s,
                                       u"The patient is respiring"_s}));
}

TEST(WordNetDataLine, SatelliteCountsAsAdjectiveAndLosesMarkers)
{
    DataLine line;
    // Reading with Adjective accepts an s line, which keeps the Adjective class and sets the
    // satellite flag.
    ASSERT_TRUE(ParseDataLine(kSatelliteLine, WordClass::Adjective, line));
    EXPECT_EQ(line.synset.wordClass, WordClass::Adjective);
    EXPECT_TRUE(line.synset.satellite);
    EXPECT_EQ(line.synset.words, (QStringList{u"absolute"_s, u"downright"_s}));
    EXPECT_EQ(line.synset.examples.size(), 2);
}

TEST(WordNetDataLine, RejectsHeaderForeignClassAndTruncatedLines)
{
    DataLine line;
    // A licence header line, indented text instead of an offset, is refused.
    EXPECT_FALSE(
        ParseDataLine("  1 This software and database is being provided", WordClass::Noun, line));
    // The verb line read as a noun is refused because its class letter is v.
    EXPECT_FALSE(ParseDataLine(kVerbLine, WordClass::Noun, line));
    // The word count 04 promises four words, but only two follow before the pointer data, so the
    // line runs short and is refused.
    EXPECT_FALSE(ParseDataLine("00001740 29 v 04 breathe 0 take_a_breath 0 003 * 00005041",
                               WordClass::Verb, line));
}

TEST(WordNetGloss, SplitsDefinitionAndExamples)
{
    struct Case
    {
        QString gloss;
        QString definition;
        QStringList examples;
    };
    // An unterminated quote still yields its example, and a gloss that starts with a quote gives a
    // null definition.
    const Case cases[] = {
        {u"a young person"_s, u"a young person"_s, {}},
        {u"be happy; \"she was glad\"; \"glad tidings\""_s,
         u"be happy"_s,
         {u"she was glad"_s, u"glad tidings"_s}},
        {u"unclosed; \"an example with no end"_s, u"unclosed"_s, {u"an example with no end"_s}},
        {u"\"only an example\""_s, QString(), {u"only an example"_s}},
    };
    for (const Case& c : cases) {
        QString definition;
        QStringList examples;
        SplitGloss(c.gloss, definition, examples);
        EXPECT_EQ(definition, c.definition) << c.gloss.toStdString();
        EXPECT_EQ(examples, c.examples) << c.gloss.toStdString();
    }
}

TEST(WordNetLemma, KeyAndDisplayForms)
{
    // Keys are lower case with spaces turned into underscores, while DisplayWord only turns
    // underscores back into spaces.
    EXPECT_EQ(LemmaKey(u"Ice Cream"_s), u"ice_cream"_s);
    EXPECT_EQ(DisplayWord(u"take_a_breath"_s), u"take a breath"_s);
}

TEST(WordNetExceptionLine, GivesOnePairPerBase)
{
    const QList<ExceptionPair> pairs =
        ParseExceptionLine("better  good well \r", WordClass::Adjective);
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs.at(0).form, u"better"_s);
    EXPECT_EQ(pairs.at(0).base, u"good"_s);
    EXPECT_EQ(pairs.at(1).base, u"well"_s);
    EXPECT_EQ(pairs.at(1).wordClass, WordClass::Adjective);
    // A form with no base, and an empty line, give no pairs.
    EXPECT_TRUE(ParseExceptionLine("went", WordClass::Verb).isEmpty());
    EXPECT_TRUE(ParseExceptionLine("", WordClass::Verb).isEmpty());
}
