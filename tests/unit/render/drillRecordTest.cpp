#include "renderTestSupport.h"

#include "format/bodyWriter.h"
#include "render/drillRecord.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

// "0123456789" repeated up to length characters.
QString digits(int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u'0' + i % 10);
    return text;
}

// The first meaning goes as plain text, cut after the hundredth character;
// the part of speech and the first example come from the body's markup.
TEST(DrillRecordFor, TakesTheFirstMeaningExampleAndPartOfSpeech)
{
    const struct
    {
        QString label;
        QString meaning;
        QString storedMeaning;
        QString pos;
    } cases[] = {
        {u"danh từ"_s, digits(150), digits(kDrillMeaningLength) + u"..."_s, u"n."_s},
        {u"tính từ"_s, digits(kDrillMeaningLength), digits(kDrillMeaningLength), u"adj."_s},
        {u"Danh từ"_s, u"ngôi \"nhà\" của O'Neil"_s, u"ngôi \"nhà\" của O'Neil"_s, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning.toStdString());
        TNodeRec entry;
        entry.title = u"  it's  "_s;
        entry.phonetic = u" ɪts "_s;
        BodyMeaning first;
        first.text = c.meaning;
        first.examples = {{u"It's mine."_s, u"Của tôi."_s}};
        BodyMeaning second;
        second.text = u"second"_s;
        BodyGroup group;
        group.label = c.label;
        group.meanings = {first, second};
        entry.body = WriteBody({group});
        const TPravoNodeRec r = DrillRecordFor(entry);
        EXPECT_EQ(r.title, u"it's"_s);
        EXPECT_EQ(r.phonetic, u"ɪts"_s);
        EXPECT_EQ(r.pos, c.pos);
        EXPECT_EQ(r.meaning, c.storedMeaning);
        EXPECT_EQ(r.example, u"It's mine. Của tôi."_s);
    }
}

// A body without meaning paragraphs gives its own text, tags removed.
TEST(DrillRecordFor, ABodyWithoutParagraphsGivesItsText)
{
    TNodeRec entry;
    entry.title = u"tea"_s;
    entry.body = u"  <b>trà</b> xanh  "_s;
    const TPravoNodeRec r = DrillRecordFor(entry);
    EXPECT_EQ(r.meaning, u"trà xanh"_s);
    EXPECT_TRUE(r.pos.isEmpty());
    EXPECT_TRUE(r.example.isEmpty());
}

} // namespace
