// The internal errors of the lists of positions.
#include "runtime/hooks/zlk_positions.h"

#include "runtime/errors/zlk_error.h"

void zlk_positions_fail(int ice, const char* function, int pos, const char* what) {
  zlk_iceerror(ice, function, pos, what);
}
