/*
 * Finds the cells that a spreadsheet may take for a formula, and takes the text mark off again.
 * Both public functions rest on StartsAFormula for the characters that matter.
 */
#include "command/formula_cells.h"

#include <cstddef>
#include <string_view>

#include "text/characters.h"

namespace {

bool StartsAFormula(char c) {
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// The digits at the start of `text`, which are taken off it; how many there were.
std::size_t TakeDigits(std::string_view& text) {
  std::size_t digits = 0;
  while (digits < text.size() && IsDigit(text[digits])) {
    ++digits;
  }
  text.remove_prefix(digits);
  return digits;
}

void TakeSign(std::string_view& text) {
  if (text.starts_with('+') || text.starts_with('-')) {
    text.remove_prefix(1);
  }
}

// For -2,5 the sign goes, then one digit, the comma and one more digit: digits is 2 and nothing is
// left over. An exponent starts the count anew, so 1e with no digits after it is no plain number.
bool IsPlainNumber(std::string_view cell) {
  TakeSign(cell);
  std::size_t digits = TakeDigits(cell);
  if (cell.starts_with('.') || cell.starts_with(',')) {
    cell.remove_prefix(1);
    digits += TakeDigits(cell);
  }
  if (digits > 0 && (cell.starts_with('e') || cell.starts_with('E'))) {
    cell.remove_prefix(1);
    TakeSign(cell);
    digits = TakeDigits(cell);
  }
  return digits > 0 && cell.empty();
}

}  // namespace

bool MayBeTakenForFormula(std::string_view cell) {
  return !cell.empty() && StartsAFormula(cell.front()) && !IsPlainNumber(cell);
}

std::string_view WithoutTextMark(std::string_view cell) {
  // '=A1 becomes =A1, while 'tis and a lone apostrophe stay as they are.
  if (cell.size() > 1 && cell.front() == kTextMark && StartsAFormula(cell[1])) {
    cell.remove_prefix(1);
  }
  return cell;
}
