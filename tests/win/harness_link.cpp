// The in-process script runner, shared with the engine's tests.
#include "../engine/script_harness.cpp"
