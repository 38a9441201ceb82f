// Compiled by the layer tests with one layer's include path: the first header
// is the layer's own and must be found, the second lies a layer up and must
// not be.
#include WEXLAR_PROBE_OWN
#include WEXLAR_PROBE_ABOVE
