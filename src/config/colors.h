#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace mivo {

// A colour as stored by the program: red + green * 256 + blue * 65536.
using Color = quint32;

Color MakeColor(int red, int green, int blue);
int ColorRed(Color color);
int ColorGreen(Color color);
int ColorBlue(Color color);

// "RRGGBB", upper-case hexadecimal, no prefix.
QString ColorToHex(Color color);

// Reads characters 1-2, 3-4 and 5-6 as red, green and blue. A pair cut short by
// the end of the text is read as far as it goes; an empty or non-hexadecimal pair
// gives nothing.
std::optional<Color> ParseColor(const QString& text);
// As ParseColor; throws ConversionError where it gives nothing.
Color HexToColor(const QString& text);

} // namespace mivo
