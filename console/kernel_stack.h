// The programs that start a kernel run it on a thread of its own with a large
// stack: deeply nested expressions and procedure calls of a script recurse on
// it, and the kernel stops them with an error only when this stack is nearly
// used up. The stack is reserved, not committed: pages are used as the
// recursion reaches them. A cap on the address space (ulimit -v) counts it
// all the same: there it takes an eighth of the cap at most.
#pragma once
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <cstddef>

inline size_t zlk_kernel_stack_size() {
  size_t size = size_t(1) << 30;
  struct rlimit r;
  if (getrlimit(RLIMIT_AS, &r) == 0 && r.rlim_cur != RLIM_INFINITY && r.rlim_cur / 8 < size)
    size = (size_t)(r.rlim_cur / 8) & ~size_t(0xFFFF);
  return size < (size_t(8) << 20) ? size_t(8) << 20 : size;
}

// Runs fn(arg) on that thread and waits for it; signals go to the kernel's
// thread, where its handlers expect them. When no thread can be made, fn runs
// on the caller's.
inline void zlk_run_on_kernel_stack(void* (*fn)(void*), void* arg) {
  pthread_attr_t attr;
  pthread_t kernel;
  if (pthread_attr_init(&attr) == 0 && pthread_attr_setstacksize(&attr, zlk_kernel_stack_size()) == 0 &&
      pthread_create(&kernel, &attr, fn, arg) == 0) {
    pthread_attr_destroy(&attr);
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    pthread_join(kernel, nullptr);
    return;
  }
  fn(arg);
}
