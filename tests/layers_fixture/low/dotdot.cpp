// A path through ".." reaches a kernel file in either form, or leaves kernel/.
#include <../layers_fixture/high/inline.h>
#include "../../layers_fixture/high/inline.h"
#include "../../layers_test.cpp"
#include <../layers_test.cpp>
#include "../low/sibling.h"
