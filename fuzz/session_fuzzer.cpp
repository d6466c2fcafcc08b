// Feeds the fuzzer's bytes to a whole session as its console input: the first byte chooses a
// small register size, the rest is what the farmer types. End of input ends the session.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "console/console.h"
#include "fuzz_folder.h"
#include "main/menus.h"
#include "quiet_console.h"

namespace {

// Small sizes reach the full-register paths; the odd large one the near-limit warning.
constexpr int kSizes = 24;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string_view typed(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (typed.find('/') != std::string_view::npos) {
    return 0;  // a typed path could name any file on the machine; keep every file in the folder
  }
  static const FuzzFolder folder;
  FuzzFolder::Empty();

  std::istringstream in(std::to_string(data[0] % kSizes) + "\n" + std::string(typed));
  const QuietConsole console(in);
  RunHerdRegister();
  return 0;
}
