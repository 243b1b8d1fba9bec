#pragma once
// Moved to the compiled test support library.
#include "tests/support/FakeBackend.h"
