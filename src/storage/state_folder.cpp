#include "storage/state_folder.h"

#include <ctime>
#include <optional>

namespace {

// The seconds by which two readings of one moment may differ: a process's start is known to the
// clock tick and the system's boot to the second, and a moment named in a file to the second.
constexpr std::time_t kClockSlack = 2;

}  // namespace

bool MakerMayBeRunning(unsigned long id, std::time_t madeAt) {
  if (id == CurrentProcessId() || !ProcessIsRunning(id)) {
    return false;
  }
  const std::optional<std::time_t> started = ProcessStart(id);
  return !started || *started <= madeAt + kClockSlack;
}
