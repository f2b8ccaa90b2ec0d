// No reading of the text can follow a header named through a macro.
#define FIXTURE_HEADER "high/inline.h"
#include FIXTURE_HEADER
