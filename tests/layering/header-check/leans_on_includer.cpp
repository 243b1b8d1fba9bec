#include "LeansOnIncluder.h"
