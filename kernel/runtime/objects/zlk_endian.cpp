/*
 * Tells the machine's byte order, which std::endian fixes at compile time.
 */
#include <bit>
#include "runtime/objects/cctx.h"

t_eENDIAN zlk_getendian() {
  return std::endian::native == std::endian::big ? ZLK_BIG_ENDIAN : ZLK_LITTLE_ENDIAN;
}
