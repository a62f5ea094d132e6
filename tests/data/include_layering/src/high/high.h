#pragma once
#include "low/low.h"
#include "low/inner/inner.h"
#include "high/other.h"
#include "high.h"
