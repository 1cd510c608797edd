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
        // FVDP lists these forms as entries of their own ("xem go").
        {u"went"_s, u"go"_s, true},
        // A form only English holds gets its base's entry under its own headword.
        {u"had"_s, u"have"_s, true},
        {u"children"_s, u"child"_s, true},
        {u"mice"_s, u"mouse"_s, true},
        {u"geese"_s, u"goose"_s, true},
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
        if (c.headword) {
            EXPECT_TRUE(word.out.startsWith(u"AVA: "_s + c.word + u'\n'));
            // Its page points at the base entry.
            const CliResult page = runShipped({u"page"_s, c.word, u"--dict"_s, u"AVA"_s});
            const qsizetype line = page.out.indexOf(u"Cũng là dạng biến đổi của: "_s);
            ASSERT_GE(line, 0);
            EXPECT_GT(page.out.indexOf(u"ShowURL('"_s + c.base + u"|AVA-')"_s, line), line);
        } else {
            EXPECT_EQ(word.out, entry.out);
        }
    }
}
