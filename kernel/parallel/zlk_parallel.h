// Kernel adaptors over the scheduler's loops: the computation context decides
// between the local and the sequential dispatcher, and every piece of
// parallel work runs on a private copy of the parent context.
#pragma once
#include "parallel/velta.h"
#include "parallel/velta_privatestorage.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"  // zlk_get_gcpu: the processors the kernel may use

// Makes a private copy of a parent context current on this thread for the
// length of one piece of parallel work.
class t_parallelcctx {
 public:
  explicit t_parallelcctx(t_cctx* parent) { m_cctx.pushandcopyLocalCctx(parent); }
  ~t_parallelcctx() { m_cctx.popLocalCctx(); }
  t_parallelcctx(const t_parallelcctx&) = delete;
  t_parallelcctx& operator=(const t_parallelcctx&) = delete;
  t_cctx& get() { return m_cctx; }

 private:
  t_cctx m_cctx;  // popped in the destructor's body, destroyed right after
};

// Base of a loop body computing one index per call: B provides
// runcctx(index, t_cctx&).
template <class B, class I>
class t_parallelloop : public VELTA_info {
 public:
  explicit t_parallelloop(t_cctx& parent) : m_parentcctx(&parent) {}
  void run(I index) {
    if (VELTA_issequential()) {
      static_cast<B*>(this)->runcctx(index, *m_parentcctx);
      return;
    }
    t_parallelcctx priv(m_parentcctx);
    static_cast<B*>(this)->runcctx(index, priv.get());
  }
  t_cctx* getparentcctx() const { return m_parentcctx; }

 private:
  t_cctx* m_parentcctx;
};

// Base of a loop body computing one inclusive sub-range per call: B provides
// runcctx(first, last, t_cctx&).
template <class B, class I>
class t_parallelloop_range : public VELTA_info {
 public:
  explicit t_parallelloop_range(t_cctx& parent) : m_parentcctx(&parent) {}
  void run(I first, I last) {
    if (VELTA_issequential()) {
      static_cast<B*>(this)->runcctx(first, last, *m_parentcctx);
      return;
    }
    t_parallelcctx priv(m_parentcctx);
    static_cast<B*>(this)->runcctx(first, last, priv.get());
  }
  void run(I index) { run(index, index); }
  t_cctx* getparentcctx() const { return m_parentcctx; }

 private:
  t_cctx* m_parentcctx;
};

// Range body over a callable f(first, last, t_cctx*), shared by reference.
template <class F, class I>
class t_parallel_loop_for_range_par : public t_parallelloop_range<t_parallel_loop_for_range_par<F, I>, I> {
 public:
  t_parallel_loop_for_range_par(t_cctx& parent, F& f)
      : t_parallelloop_range<t_parallel_loop_for_range_par<F, I>, I>(parent), m_func(&f) {}
  void runcctx(I first, I last, t_cctx& cctx) { (*m_func)(first, last, &cctx); }

 private:
  F* m_func;
};

// Base of a job (T provides runcctx(t_cctx&)) or of a while-loop body (its
// run(item) brackets the item's work with run_init and run_end).
template <class T>
class t_paralleltask : public VELTA_task<T> {
 public:
  explicit t_paralleltask(t_cctx& parent) : m_parentcctx(&parent) {}
  void run() {
    if (this->VELTA_issequential()) {
      static_cast<T*>(this)->runcctx(*m_parentcctx);
      return;
    }
    t_parallelcctx priv(m_parentcctx);
    static_cast<T*>(this)->runcctx(priv.get());
  }
  void run_init(t_cctx& cctx) {
    if (this->VELTA_isparallel()) cctx.pushandcopyLocalCctx(m_parentcctx);
  }
  void run_end(t_cctx& cctx) {
    if (this->VELTA_isparallel()) cctx.popLocalCctx();
  }
  t_cctx* getparentcctx() const { return m_parentcctx; }

 private:
  t_cctx* m_parentcctx;
};

// Base of the task of a reducing while loop: T provides
// run_childcctx(t_cctx*, item) and reducecctx(t_cctx*, earlier, later). Both
// receive the shared parent; in parallel a private copy is the thread's
// current context for the length of the call.
template <class T, class R>
class t_parallelreduce : public VELTA_task<T> {
 public:
  explicit t_parallelreduce(t_cctx* parent) : m_parentcctx(parent) {}
  template <class ITEM>
  R run_child(ITEM item) {
    if (this->VELTA_issequential()) return static_cast<T*>(this)->run_childcctx(m_parentcctx, item);
    t_parallelcctx priv(m_parentcctx);
    return static_cast<T*>(this)->run_childcctx(m_parentcctx, item);
  }
  R reduce(R earlier, R later) {
    if (this->VELTA_issequential()) return static_cast<T*>(this)->reducecctx(m_parentcctx, earlier, later);
    t_parallelcctx priv(m_parentcctx);
    return static_cast<T*>(this)->reducecctx(m_parentcctx, earlier, later);
  }
  t_cctx* getparentcctx() const { return m_parentcctx; }

 private:
  t_cctx* m_parentcctx;
};

// Base of a loop body whose copies, one per processor, take indices from one
// shared counter until the range is used up. B provides run_loop_init(t_cctx&),
// run_loop(int, t_cctx&) -> bool (false: this copy takes no further index) and
// run_loop_end(t_cctx&). Each copy is a byte copy of the body: its own fields
// are its own, what they point to is shared.
template <class B>
class t_parallelloop2 : public VELTA_task<B> {
 public:
  explicit t_parallelloop2(t_cctx& parent) : m_parentcctx(&parent), m_counter(nullptr), m_bound(0) {}
  void set_bound(volatile int64_t* counter, int64_t bound) {
    m_counter = counter;
    m_bound = bound;
  }
  // One posted copy, always on a private context.
  void run() {
    if (load() > m_bound) return;
    t_parallelcctx priv(m_parentcctx);
    B* body = static_cast<B*>(this);
    body->run_loop_init(priv.get());
    bool goon = true;
    for (int64_t i = load(); goon && i <= m_bound; i = load())
      if (atomic_compare_and_swap(m_counter, i, i + 1)) goon = body->run_loop((int)i, priv.get());
    body->run_loop_end(priv.get());
  }
  void run_seq(t_cctx& cctx, int first, int last) {
    if (first > last) return;
    B* body = static_cast<B*>(this);
    body->run_loop_init(cctx);
    for (int64_t i = first; i <= last && body->run_loop((int)i, cctx); i++) {
    }
    body->run_loop_end(cctx);
  }
  t_cctx* getparentcctx() const { return m_parentcctx; }

 private:
  int64_t load() const { return __atomic_load_n(m_counter, __ATOMIC_ACQUIRE); }

  t_cctx* m_parentcctx;
  volatile int64_t* m_counter;
  int64_t m_bound;
};

// Shared-counter body over a callable f(index, t_cctx*) -> bool.
template <class F>
class t_parallel_loop_for_fast3_par : public t_parallelloop2<t_parallel_loop_for_fast3_par<F> > {
 public:
  t_parallel_loop_for_fast3_par(t_cctx& parent, F& f)
      : t_parallelloop2<t_parallel_loop_for_fast3_par<F> >(parent), m_func(&f) {}
  void run_loop_init(t_cctx&) {}
  bool run_loop(int index, t_cctx& cctx) { return (*m_func)(index, &cctx); }
  void run_loop_end(t_cctx&) {}

 private:
  F* m_func;
};

template <class B>
void parallel_loop_for1_largegrain(t_cctx& cctx, int first, int last, B body) {
  if (cctx.couldbeparallel())
    VELTA_loop_for<VELTADispatcherLocal, VELTALargeGrain, int, B>(first, last, body);
  else
    VELTA_loop_for<VELTADispatcherSequential, VELTALargeGrain, int, B>(first, last, body);
}

template <class B, class I>
void parallel_loop_for_range_Ngrain(t_cctx& cctx, I grain, I first, I last, B body) {
  if (cctx.couldbeparallel())
    VELTA_loop_for_rangedyn<VELTADispatcherLocal, I, B>(grain, first, last, body);
  else
    VELTA_loop_for_rangedyn<VELTADispatcherSequential, I, B>(grain, first, last, body);
}

template <class B>
void parallel_loop_for_range_tinygrain(t_cctx& cctx, int first, int last, B body) {
  if (cctx.couldbeparallel())
    VELTA_loop_for_range<VELTADispatcherLocal, VELTATinyGrain, int, B>(first, last, body);
  else
    VELTA_loop_for_range<VELTADispatcherSequential, VELTATinyGrain, int, B>(first, last, body);
}

// The run-time grain of a range loop over count pieces: count shared into
// parts sub-ranges for each processor the kernel may use, at least least.
template <class I>
I parallel_grain_share(I count, I least, int parts = 1) {
  const I g = count / (I)(parts * zlk_get_gcpu());
  return g < least ? least : g;
}

// About two sub-ranges per processor.
template <class F, class I = int>
void parallel_loop_for_range(t_cctx& cctx, int first, int last, F f) {
  if (last < first) return;
  t_parallel_loop_for_range_par<F, I> body(cctx, f);
  const int grain = parallel_grain_share(last - first + 1, 1, 2);
  parallel_loop_for_range_Ngrain<t_parallel_loop_for_range_par<F, I>, I>(cctx, grain, first, last, body);
}

// Posts one copy of the body per processor, at most one per index; the copies
// take indices from a counter on this stack.
template <class B>
void parallel_loop_for_fast2(t_cctx& cctx, int first, int last, B body) {
  volatile int64_t counter = first;
  if (!cctx.couldbeparallel()) {
    body.run_seq(cctx, first, last);
    return;
  }
  VELTA_independant_task<VELTADispatcherLocal> group;
  body.set_bound(&counter, last);
  B copy = body;
  int n = last - first + 1;
  int p = zlk_get_gcpu();
  if (p < n) n = p;
  for (int k = 0; k < n; k++) group.add(copy);
  group.finish();
}

template <class F>
void parallel_loop_for_fast3(t_cctx& cctx, int first, int last, F f) {
  parallel_loop_for_fast2(cctx, first, last, t_parallel_loop_for_fast3_par<F>(cctx, f));
}

// The task-free shared-counter loop: claims of 100 indices, no private context.
template <class B>
void parallel_loop_for_fast(t_cctx& cctx, int first, int last, B body) {
  if (cctx.couldbeparallel())
    VELTA_loop_for_fast<VELTADispatcherLocal, VELTASmallGrain, B>(first, last, body);
  else
    VELTA_loop_for_fast<VELTADispatcherSequential, VELTASmallGrain, B>(first, last, body);
}
