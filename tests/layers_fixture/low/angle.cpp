// An angle include of a kernel header counts like a quoted one.
#include <vector>
#include <high/inline.h>
// #include <high/inline.h>
#include <sibling.h>
