#include <poll.h>
#include <unistd.h>

#include "console/input_waiting.h"

bool StandardInputReady() {
  pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
  // A zero timeout only looks; an error (a closed standard input) counts as "would wait".
  return poll(&input, 1, 0) == 1 && (input.revents & (POLLIN | POLLHUP)) != 0;
}
