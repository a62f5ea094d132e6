#pragma once
#include "nowhere/x.h"
