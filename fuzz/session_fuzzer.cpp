// Feeds the fuzzer's bytes to a whole session as its console input: the first byte chooses a
// small register size, the rest is what the farmer types. End of input ends the session. The
// recovery keeper runs as in the program, its copies in the fuzz folder: each line is read as if
// typed after a wait, so the copy is brought up to date before it, and a load over typed members
// keeps them first. Every file stays in the fuzz folder (FuzzFileOperations).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/console_buffers.h"
#include "fuzz_folder.h"
#include "main/menus.h"
#include "quiet_console.h"
#include "recovery/recovery_keeper.h"

namespace {

// Small sizes reach the full-register paths; the odd large one the near-limit warning.
constexpr int kSizes = 24;

// Hands out its text a line at a time, so that the reader waits for more before each line.
class LineByLine : public std::streambuf {
 public:
  explicit LineByLine(std::string text) : text_(std::move(text)) {}

 protected:
  int_type underflow() override {
    if (next_ >= text_.size()) {
      return traits_type::eof();
    }
    const std::size_t end = std::min(text_.find('\n', next_), text_.size() - 1) + 1;
    char* const start = text_.data() + next_;
    setg(start, start, text_.data() + end);
    next_ = end;
    return traits_type::to_int_type(*start);
  }

 private:
  std::string text_;
  std::size_t next_ = 0;
};

// The keeper's folder, and the file operations that keep every file in the fuzz folder.
struct FuzzRun {
  FuzzRun() {
    const std::string state = (folder.Path() / "state").string();
    setenv("XDG_STATE_HOME", state.c_str(), 1);  // NOLINT(concurrency-mt-unsafe): one thread
  }
  const FuzzFolder folder;
  FuzzFileOperations operations{folder};
  const FileOperationsBinding binding{operations};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  static const FuzzRun run;
  FuzzFolder::Empty();

  const std::string_view typed(reinterpret_cast<const char*>(data) + 1, size - 1);
  LineByLine lines(std::to_string(data[0] % kSizes) + "\n" + std::string(typed));
  DiscardingBuffer discard;
  std::ostream out(&discard);
  std::ostream err(&discard);
  RecoveryKeeper keeper(err);
  FlushBeforeWaitInput waiting(
      lines, out, [] { return false; }, [&keeper] { keeper.BeforeWait(); });
  std::istream in(&waiting);
  Console console(in, out);
  const ConsoleBinding binding(console);
  RunHerdRegister(&keeper);
  return 0;
}
