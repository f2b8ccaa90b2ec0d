/*
 * Releases operands, prints GMP values through a user's format and fills a kind's row in the
 * coefficient tables. Both printing calls build a temporary format and free it after use; the
 * string form then moves GMP's buffer to the C heap.
 */
#include "numbers/common/gmpcoef_shared.h"
#include <cstdlib>
#include <cstring>
#include <gmp.h>
#include "coef/clean.h"
#include "coef/coefutil.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace gmpcoef {

void release(coef* c, int keep) {
  if (keep) return;
  // The kind is read from *c, so zeroing must come after the delete.
  coef_rec(*c).deletecoef(c);
  coef_setzero(*c);
}

namespace {
// The user format with GMP's type letter inserted before its conversion.
char* withletter(const char* fmt, const char* pos, char type) {
  const size_t len = strlen(fmt), head = (size_t)(pos - fmt);
  // Two extra bytes hold the letter and the terminator: "%5d" with 'Z' becomes "%5Zd", 5 bytes.
  char* fm = static_cast<char*>(zlk_malloc(len + 2));
  memcpy(fm, fmt, head);
  fm[head] = type;
  strcpy(fm + head + 1, pos);
  return fm;
}
}  // namespace

char* take_text(char* gmptext) {
  if (!gmptext) return nullptr;
  char* out = zlk_strdup(gmptext);
  void (*gfree)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &gfree);
  // The installed function picks slab or heap by this size, so it must count the terminator.
  gfree(gmptext, strlen(gmptext) + 1);
  return out;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
char* strfmt(const char* fmt, const char* pos, char type, const void* value) {
  char* fm = withletter(fmt, pos, type);
  char* text = nullptr;
  // value passes untyped, so the letter must match what it points to.
  const int n = gmp_asprintf(&text, fm, value);
  free(fm);
  if (n < 0) return nullptr;
  return take_text(text);
}
int fprintfmt(FILE* f, const char* fmt, const char* pos, char type, const void* value) {
  char* fm = withletter(fmt, pos, type);
  const int n = gmp_fprintf(f, fm, value);
  free(fm);
  return n >= 0;
}
#pragma GCC diagnostic pop

void register_head(int k, const char* name, size_t cellsize, const void* zero, const void* one, int reel, int cplx) {
  g_zlk_coef_vtable[k].name = name;
  g_BHSize[k] = cellsize;
  // Only the pointers are stored: zero and one must outlive the tables.
  g_BHZero[k] = zero;
  gc_BHUn[k] = one;
  gc_BHReel[k] = reel;
  gc_BHCplx[k] = cplx;
  // exact numbers: cleaning leaves them as they are
  g_zlk_coef_vtable[k].clean_eps = clean_coef_eps_default;
  g_zlk_coef_vtable[k].clean_rateps = clean_coef_rateps_default;
}

}  // namespace gmpcoef
