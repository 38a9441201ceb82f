#include "engine/macros.h"
