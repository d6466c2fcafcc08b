#pragma once

#include <cstdint>
#include <string_view>

// Which number formats of an .xlsx workbook show a date: a number with such a format is a date.

// The built-in formats 14 to 22 and 45 to 47.
bool IsBuiltInDateFormat(std::uint32_t id);

// A custom format code that shows a day, month or year: d or y (or a month's name, mmm), in
// either case, outside quoted text, [brackets] (colours, locales, elapsed [h]) and characters
// escaped by a backslash or taken by _ and * (padding and fill). "h:mm" and "[h]:mm" are times.
bool IsDateFormatCode(std::string_view code);
