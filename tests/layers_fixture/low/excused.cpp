#include <high/inline.h>
