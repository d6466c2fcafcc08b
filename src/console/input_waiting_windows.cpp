#include "console/input_waiting.h"

// The console, pipes and files give no common way to look ahead without reading.
bool StandardInputReady() {
  return false;
}
