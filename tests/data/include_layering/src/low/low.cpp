#include "low/low.h"
#include "low/inner/inner.h"
