#pragma once

// The herd register and everything that works on it.
#include "register/animal_container.h"
#include "register/counter.h"
#include "register/fileprocesses.h"
#include "register/process_class.h"
