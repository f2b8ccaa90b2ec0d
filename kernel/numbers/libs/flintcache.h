// FLINT keeps integers and tables per thread for the next call: a thread that
// calls FLINT marks itself first, so that they go when the thread ends.
#pragma once
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>

struct t_flintcaches {
  ~t_flintcaches() { flint_cleanup(); }
};
inline void zlk_flint_mark_thread() {
  thread_local t_flintcaches caches;
  (void)&caches;
}
#endif
