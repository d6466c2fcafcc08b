#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/standard_input.h"

bool StandardInputReady() {
  pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
  // A zero timeout only looks; an error (a closed standard input) counts as "would wait".
  return poll(&input, 1, 0) == 1 && (input.revents & (POLLIN | POLLHUP)) != 0;
}

std::size_t ReadStandardInput(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, size);
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      return 0;
    }
  }
}
