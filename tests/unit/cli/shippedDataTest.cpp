#include "cliRunner.h"

#include <gtest/gtest.h>

using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// The program folder the build filled with the shipped data.
CliResult runShipped(const QStringList& args)
{
    return RunCli(QStringLiteral(MIVO_APP_DIR), args);
}

} // namespace

TEST(ShippedAvaTest, IrregularFormsGiveTheEntryOfTheirBase)
{
    struct Case
    {
        QString word;
        QString base;
        bool headword; // the word has an AVA entry of its own
    };
    const Case cases[] = {
        {u"went"_s, u"go"_s, false},
        {u"had"_s, u"have"_s, false},
        {u"children"_s, u"child"_s, false},
        {u"mice"_s, u"mouse"_s, false},
        {u"geese"_s, u"goose"_s, false},
        // An entry of its own; its base form is the adjective's.
        {u"better"_s, u"good"_s, true},
        // A regular form: the suffix rules.
        {u"houses"_s, u"house"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        const CliResult base = runShipped({u"baseform"_s, c.word});
        ASSERT_EQ(base.exitCode, 0) << base.err.toStdString();
        EXPECT_EQ(base.out, c.base + u'\n');

        const CliResult word = runShipped({u"lookup"_s, c.word, u"--dict"_s, u"AVA"_s});
        const CliResult entry = runShipped({u"lookup"_s, c.base, u"--dict"_s, u"AVA"_s});
        ASSERT_EQ(word.exitCode, 0) << word.err.toStdString();
        ASSERT_EQ(entry.exitCode, 0) << entry.err.toStdString();
        EXPECT_TRUE(entry.out.startsWith(u"AVA: "_s + c.base + u'\n')) << entry.out.toStdString();
        if (c.headword)
            EXPECT_TRUE(word.out.startsWith(u"AVA: "_s + c.word + u'\n'));
        else
            EXPECT_EQ(word.out, entry.out);
    }
}
