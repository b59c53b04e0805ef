// One header, compiled with the include roots of one target only (tests/layers/CMakeLists.txt
// names the target and the header).
#include VESMARK_PROBE_HEADER
