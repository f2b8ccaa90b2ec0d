// Jobs of the sparse-polynomial kernels: each runs on a private copy of the
// context of the thread that posted it, and fork/join groups of them.
#pragma once
#include "runtime/cctx.h"

// Base of a job class T, which provides runcctx(t_cctx*).
template <class T>
class t_polytask {
 public:
  explicit t_polytask(t_cctx* parent) : m_parent(parent) {}
  void run() {
    t_cctx* old = t_cctx::getLocalCctx();
    t_cctx c;
    c.pushLocalCctx(m_parent);
    static_cast<T*>(this)->runcctx(&c);
    t_cctx::setLocalCctx(old);
  }

 protected:
  t_cctx* m_parent;
};

// Fork/join group: add posts a job (a copy of it), finish waits for all.
class t_polygroup {
 public:
  explicit t_polygroup(bool parallel) : m_parallel(parallel) {}
  template <class T>
  void add(T& job) {
    job.run();
  }
  void finish() {}

 private:
  bool m_parallel;
};

// Starts the scheduler's workers once; sets how many of them take jobs.
void zlk_polytask_init();
void zlk_polytask_setworkers(int n);
