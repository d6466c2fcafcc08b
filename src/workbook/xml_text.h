#pragma once

#include <chrono>
#include <string>
#include <string_view>

// Text made fit for the XML parts the workbook writer makes.

// Appends `text` escaped for XML element content or a double-quoted attribute value.
void AppendXmlEscaped(std::string& xml, std::string_view text);

// The text with what XML cannot carry (control characters other than tab and line feed, the
// carriage return included as XML would read it as a line feed; U+FFFE, U+FFFF; bytes that are not
// UTF-8) replaced by U+FFFD. `changed` is set when anything was.
std::string ReplaceUnfitCharacters(std::string_view text, bool& changed);

// The text in .xlsx form: what XML cannot carry as _xHHHH_ escapes (a byte that is not UTF-8 as
// the character of that number, _x00HH_), and the "_" of a literal "_xHHHH_" as "_x005F_", so that
// it reads back as written. `changed` is set when an escape stands for an unfit character.
std::string EscapeForXlsx(std::string_view text, bool& changed);

// The date as dd/mm/yyyy.
std::string DayMonthYearText(std::chrono::year_month_day date);
