/*
 * Packs a colour into one integer, with red in the low byte, green in the next and blue in the
 * third, and converts it to and from six hexadecimal digits. ParseColor reads three pairs through
 * readPair and hexDigit, and HexToColor throws where ParseColor gives nothing. For example,
 * "FF8000" gives 255 + 128 * 256 = 33023.
 */
#include "config/colors.h"

#include "config/configError.h"

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The pair's value, or -1 when it is empty or not hexadecimal.
int readPair(const QString& text, qsizetype from)
{
    const QString pair = text.mid(from, 2);
    // A pair that lies wholly past the end is empty, so "FF80" fails. A pair cut to one digit
    // still counts, so "FF80F" gives blue 15. Characters after the sixth are ignored.
    if (pair.isEmpty())
        return -1;
    int value = 0;
    for (const QChar c : pair) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

QString hexPair(int value)
{
    // Pads single digits, so 5 becomes "05" and every part keeps two characters.
    return QString::number(value, 16).toUpper().rightJustified(2, u'0');
}

} // namespace

Color MakeColor(int red, int green, int blue)
{
    // Each part is masked to its low byte, so 256 becomes 0 and -1 becomes 255.
    return Color(red & 0xFF) | (Color(green & 0xFF) << 8) | (Color(blue & 0xFF) << 16);
}

int ColorRed(Color color)
{
    return int(color & 0xFF);
}

int ColorGreen(Color color)
{
    return int((color >> 8) & 0xFF);
}

int ColorBlue(Color color)
{
    return int((color >> 16) & 0xFF);
}

QString ColorToHex(Color color)
{
    return hexPair(ColorRed(color)) + hexPair(ColorGreen(color)) + hexPair(ColorBlue(color));
}

std::optional<Color> ParseColor(const QString& text)
{
    const int red = readPair(text, 0);
    const int green = readPair(text, 2);
    const int blue = readPair(text, 4);
    if (red < 0 || green < 0 || blue < 0)
        return std::nullopt;
    return MakeColor(red, green, blue);
}

Color HexToColor(const QString& text)
{
    if (const std::optional<Color> color = ParseColor(text))
        return *color;
    throw ConversionError(u"'"_s + text + u"' is not a valid colour"_s);
}

} // namespace mivo
