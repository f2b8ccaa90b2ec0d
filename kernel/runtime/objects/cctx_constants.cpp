// The context's cache of the constants i, -i, 1 and -1.
#include <cstdlib>
#include "runtime/objects/cctx.h"
#include "runtime/objects/coefhooks.h"
#include "runtime/system/zlk_os.h"

namespace {
// Built on first use in the numeric mode of the context that owns the cache.
coef* make(t_cctx* owner, coef*& cell, int re, int im) {
  if (!cell) {
    coef* c = static_cast<coef*>(zlk_calloc(1, sizeof(coef), "tcoef_gencalloc"));
    try {
      *c = zlk_coef_cplxint(owner, re, im);
    } catch (...) {
      // the number refused (error 436): the cell is made again next time
      free(c);
      throw;
    }
    cell = c;
  }
  return cell;
}
void release(coef*& cell) {
  if (cell) {
    zlk_coef_free(cell);
    free(cell);
  }
}
}  // namespace

coef* t_cctx::getI() { return make(this, m_cstI, 0, 1); }
coef* t_cctx::getnegI() { return make(this, m_cstnegI, 0, -1); }
coef* t_cctx::get1() { return make(this, m_cst1, 1, 0); }
coef* t_cctx::getneg1() { return make(this, m_cstneg1, -1, 0); }

void t_cctx::cst_destroy() {
  release(m_cstI);
  release(m_cstnegI);
  release(m_cst1);
  release(m_cstneg1);
  cst_setnull();
}
