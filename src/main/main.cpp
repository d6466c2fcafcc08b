#include <istream>
#include <ostream>

#include "console/console.h"
#include "console/console_buffers.h"
#include "console/standard_input.h"
#include "main/menus.h"

int main() {
  // The console output is written out only when a read would wait, when its buffer is full and
  // at the end, so that input typed or piped ahead is answered without a write per prompt.
  StandardOutputBuffer outputBuffer;
  std::ostream output(&outputBuffer);
  StandardInputBuffer inputBuffer;
  FlushBeforeWaitInput flushingInput(inputBuffer, output, StandardInputReady);
  std::istream input(&flushingInput);
  Console console(input, output);
  const ConsoleBinding binding(console);
  return RunHerdRegister();
}
