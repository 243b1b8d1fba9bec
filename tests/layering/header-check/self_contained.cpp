#include "SelfContained.h"
