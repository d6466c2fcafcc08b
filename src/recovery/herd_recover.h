#pragma once

#include "command/command_call.h"

// herd recover                          lists the recovery copies, newest first, numbered
// herd recover N HERDFILE [--replace]   writes copy N as a herd data file, then deletes the copy
// herd recover --discard N              deletes copy N
// A copy whose session is still running is listed as such and neither written nor deleted.
int RunRecover(const CommandCall& call);
