// The programs that start a kernel run it on a thread of its own with a large
// stack: deeply nested expressions and procedure calls of a script recurse on
// it, and the kernel stops them with an error only when this stack is nearly
// used up. The stack is reserved, not committed: pages are used as the
// recursion reaches them.
#pragma once
#include <pthread.h>
#include <signal.h>
#include <cstddef>

// Runs fn(arg) on that thread and waits for it; signals go to the kernel's
// thread, where its handlers expect them. When no thread can be made, fn runs
// on the caller's.
inline void zlk_run_on_kernel_stack(void* (*fn)(void*), void* arg) {
  pthread_attr_t attr;
  pthread_t kernel;
  if (pthread_attr_init(&attr) == 0 && pthread_attr_setstacksize(&attr, size_t(1) << 30) == 0 &&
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
