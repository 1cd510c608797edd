#pragma once

#include <QString>

#include <ostream>

// Readable failure output for Qt strings in GoogleTest messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
