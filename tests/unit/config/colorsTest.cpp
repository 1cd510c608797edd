#include "configFixture.h"

#include "config/colors.h"
#include "config/configError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

TEST(ColorsTest, RedIsTheLowByte)
{
    EXPECT_EQ(HexToColor(u"3366FF"_s), Color(0x33 + 0x66 * 256 + 0xFF * 65536));
    EXPECT_EQ(ColorToHex(Color(0x33 + 0x66 * 256 + 0xFF * 65536)), u"3366FF"_s);
    EXPECT_EQ(ColorToHex(MakeColor(255, 0, 16)), u"FF0010"_s);
    const Color c = MakeColor(1, 2, 3);
    EXPECT_EQ(ColorRed(c), 1);
    EXPECT_EQ(ColorGreen(c), 2);
    EXPECT_EQ(ColorBlue(c), 3);
}

TEST(ColorsTest, RoundTripWritesUpperCase)
{
    for (const QString& hex : {u"000000"_s, u"FFFFFF"_s, u"a1b2c3"_s, u"666666"_s, u"0F0e0D"_s})
        EXPECT_EQ(ColorToHex(HexToColor(hex)), hex.toUpper()) << hex.toStdString();
}

TEST(ColorsTest, ShortAndInvalidPairs)
{
    // A pair cut short by the end of the text is read as far as it goes.
    EXPECT_EQ(HexToColor(u"33661"_s), MakeColor(0x33, 0x66, 0x1));
    // Anything beyond six characters is not looked at.
    EXPECT_EQ(HexToColor(u"112233zz"_s), MakeColor(0x11, 0x22, 0x33));
    for (const QString& bad :
         {QString(), u"3366"_s, u"33"_s, u"GG0000"_s, u"00 000"_s, u"0000-1"_s, u"#33669"_s})
        EXPECT_THROW(HexToColor(bad), ConversionError) << bad.toStdString();
}

} // namespace
