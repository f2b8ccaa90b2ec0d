// Fork/join groups, dispatcher policies, grain policies, blocked for-loops,
// range loops and the functor run on every worker. Included by velta.h.
#pragma once

// Fork/join group of the local dispatcher: posts jobs of any type on the
// calling worker and joins them, running queued tasks while it waits.
class VELTADispatcherLocal_independant_task {
 public:
  explicit VELTADispatcherLocal_independant_task(VELTA_LocalThreadManager* manager) : m_manager(manager) {}
  VELTADispatcherLocal_independant_task() : m_manager(VELTA_LocalThreadManager::getlocalmanager()) {}
  VELTADispatcherLocal_independant_task(const VELTADispatcherLocal_independant_task&) = delete;
  VELTADispatcherLocal_independant_task& operator=(const VELTADispatcherLocal_independant_task&) = delete;
  // A caller unwound before finish() (its memory ran out) still waits for its
  // jobs: they read the caller's frame.
  ~VELTADispatcherLocal_independant_task() {
    if (m_join.getusedtask() == 0) return;
    wake();
    finish();
  }

  // wake false: the caller wakes the workers once after its last job
  // (wake(), as many as it posted so).
  template <class T>
  void add(T& job, bool wake = true) {
    VELTA_task_local slot;
    slot.setjobunk<T>(&runremote<T>, &clone<T>, &mymemcpy<T>, job, &m_join);
    if (!wake) ++m_unwoken;
    m_manager->posttask(slot, wake);
  }
  void wake() {
    if (m_unwoken > 0) m_manager->notifytaskavail(m_unwoken);
    m_unwoken = 0;
  }
  void finish() { m_join.jointask(m_manager); }

  template <class T>
  static void* clone(T& job) {
    return job.duplicate();
  }
  template <class T>
  static void mymemcpy(void* dst, void* src) {
    static_cast<T*>(dst)->memcpy(static_cast<const T*>(src));
  }
  template <class T>
  static void runremote(void* job, bool copy) {
    T* t = static_cast<T*>(job);
    t->VELTA_setparallel();
    t->run();
    if (!copy) ::operator delete(job);  // a heap clone: no destructor runs
  }

  const VELTADispatcher_join& getjoin() const { return m_join; }

 private:
  VELTADispatcher_join m_join;
  VELTA_LocalThreadManager* m_manager;
  int m_unwoken = 0;
};

// Block lengths of for-loops and sub-range lengths of range loops: the
// least a helper claims at once (whether helpers are posted is the grain's).
struct VELTALargeGrain {
  static constexpr int grain = 1;
};
struct VELTASmallGrain {
  static constexpr int grain = 100;
};
struct VELTATinyGrain {
  static constexpr int grain = 1000;
};

// The helper of a loop split by the grain: claims blocks from the loop's
// counter until none is left; block r is [first + r len, first + r len + len - 1]
// cut at last, every step-th index. range: the body takes a block whole.
template <class B, class I, bool RANGE>
class VELTADispatcherLocal_claim_for : public VELTA_task<VELTADispatcherLocal_claim_for<B, I, RANGE> > {
 public:
  VELTADispatcherLocal_claim_for(B* body, std::atomic<int>* next, int blocks, I first, I last, I len, I step)
      : m_body(body), m_next(next), m_blocks(blocks), m_first(first), m_last(last), m_len(len), m_step(step) {}
  void run() {
    for (int r; (r = m_next->fetch_add(1, std::memory_order_relaxed)) < m_blocks;) block(r);
  }
  void block(int r) const { blocks(r, r + 1); }
  // Blocks [a, e) one after the other, a range body taking them in one call.
  void blocks(int a, int e) const {
    const I lo = m_first + (I)a * m_len;
    const I top = m_first + (I)(e - 1) * m_len;
    const I hi = m_last - top < m_len ? m_last : top + m_len - 1;
    if constexpr (RANGE) {
      m_body->run(lo, hi);
    } else {
      for (I i = lo; i <= hi; i += m_step) m_body->run(i);
    }
  }
  void memcpy(const VELTADispatcherLocal_claim_for* src) { VELTA_task_memcpy_default(this, src); }

 private:
  B* m_body;
  std::atomic<int>* m_next;
  int m_blocks;
  I m_first;
  I m_last;
  I m_len;
  I m_step;
};

// The workers that take tasks now, the caller included (1 without a manager).
int VELTA_availableworkers(VELTA_LocalThreadManager* manager);

// A loop over [first, last] in blocks of len indices: the caller runs blocks
// alone, its body sequential, while the rest is too small for helpers (the
// grain, parallel/velta_grain.h); then helpers claim the blocks left beside
// it, the body parallel (each index on a private context). The first of the
// caller's measures takes 1/parts of the blocks (0: a quarter of a share of
// the participants).
template <class B, class I, bool RANGE>
void VELTADispatcherLocal_loop_blocks(VELTA_LocalThreadManager* manager, B* body, I first, I last, I len, I step,
                                      int parts = 0) {
  body->VELTA_setsequential();
  if (last < first) {
    if constexpr (RANGE) body->run(first, last);  // as the sequential dispatcher does
    return;
  }
  if (len < 1) len = 1;
  const uint64_t span = (uint64_t)(last - first) + 1;
  const int blocks = (int)std::min<uint64_t>((span + (uint64_t)len - 1) / (uint64_t)len, INT32_MAX);
  if ((uint64_t)blocks * (uint64_t)len < span) len = (I)((span + blocks - 1) / blocks);
  std::atomic<int> next{0};
  VELTADispatcherLocal_claim_for<B, I, RANGE> claim(body, &next, blocks, first, last, len, step);
  const int most = VELTA_availableworkers(manager) - 1;
  int helpers = 0;
  const int done = VELTA_grain_prefix(
      blocks, parts > 0 ? parts : 4 * (most + 1), most, [&](int r) { return (uint64_t)r; }, [&](int a, int e) { claim.blocks(a, e); },
      &helpers);
  if (done >= blocks) return;
  next.store(done, std::memory_order_relaxed);
  body->VELTA_setparallel();
  VELTADispatcherLocal_independant_task group(manager);
  for (int k = 0; k < helpers; ++k) group.add(claim, false);
  group.wake();
  claim.run();
  group.finish();
}

template <class I, class G, class B>
class VELTADispatcherLocal_loop_for_master {
 public:
  VELTADispatcherLocal_loop_for_master(I first, I last, VELTA_LocalThreadManager* manager, B& body)
      : m_first(first), m_last(last), m_step(1), m_body(&body), m_manager(manager) {}

  void run() {
    VELTADispatcherLocal_loop_blocks<B, I, false>(m_manager, m_body, m_first, m_last, m_step * (I)G::grain, m_step);
  }

 private:
  I m_first;
  I m_last;
  I m_step;
  B* m_body;
  VELTA_LocalThreadManager* m_manager;
};

template <class I, class B>
class VELTADispatcherLocal_loop_forrange {
 public:
  VELTADispatcherLocal_loop_forrange(I first, I last, I grain, VELTA_LocalThreadManager* manager, B& body,
                                     int parts = 0)
      : m_first(first), m_last(last), m_grain(grain), m_parts(parts), m_body(&body), m_manager(manager) {}

  void run() {
    VELTADispatcherLocal_loop_blocks<B, I, true>(m_manager, m_body, m_first, m_last, m_grain, (I)1, m_parts);
  }

 private:
  I m_first;
  I m_last;
  I m_grain;
  int m_parts;
  B* m_body;
  VELTA_LocalThreadManager* m_manager;
};

// One item of a while loop.
template <class B, class T>
class VELTADispatcherLocal_process : public VELTA_task<VELTADispatcherLocal_process<B, T> > {
 public:
  VELTADispatcherLocal_process(B* body, T item) : m_body(body), m_item(item) {}
  void run() { m_body->run(m_item); }

 private:
  B* m_body;
  T m_item;
};

// Walks the body's sequence on the calling thread and posts one task per item.
template <class G, class B>
class VELTADispatcherLocal_loop_while {
 public:
  VELTADispatcherLocal_loop_while(VELTA_LocalThreadManager* manager, B& body) : m_body(&body), m_manager(manager) {}
  void run() {
    VELTADispatcherLocal_independant_task group(m_manager);
    m_body->VELTA_setparallel();
    while (m_body->condition()) {
      VELTADispatcherLocal_process<B, typename B::type_next> item(m_body, m_body->next());
      group.add(item);
    }
    group.finish();
  }

 private:
  B* m_body;
  VELTA_LocalThreadManager* m_manager;
};

// One node of the chain of a reducing while loop: it waits for its own item's
// result and for the combined result of every earlier item, combines them
// and hands the combination on to the next item's node.
template <class T, class ITEM>
class VELTALocal_dependant_task {
 public:
  typedef typename T::TypeReturn TypeReturn;

  VELTALocal_dependant_task(T& task, ITEM item, VELTADispatcher_join& join)
      : m_manager(VELTA_LocalThreadManager::getlocalmanager()), m_succ(nullptr), m_join(&join), m_task(&task),
        m_item(item), m_own(), m_pred(), m_pending(1), m_counttask(1) {}

  void add_pre() {
    m_pending.fetch_add(1, std::memory_order_relaxed);
    m_counttask++;
  }
  void add_post(VELTALocal_dependant_task* pred) {
    pred->m_succ = this;
    VELTA_task_local slot;
    slot.setjob(&run_childremote, pred, m_join);
    m_manager->posttask(slot);
  }
  static void run_childremote(void* node, bool) { static_cast<VELTALocal_dependant_task*>(node)->run_node(); }

  // The node's combined result; frees the node.
  TypeReturn reduce() {
    TypeReturn r = m_counttask == 1 ? m_own : m_task->reduce(m_pred, m_own);
    delete this;
    return r;
  }
  // Root only, on the calling thread.
  TypeReturn finish() {
    run_node();
    m_join->jointask(m_manager);
    return reduce();
  }

 private:
  void run_node() {
    m_own = m_task->run_child(m_item);
    VELTALocal_dependant_task* cur = this;
    // Whoever supplies a node's second input combines it and carries on.
    while (cur->m_pending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      VELTALocal_dependant_task* succ = cur->m_succ;
      if (!succ) return;  // the root: finish combines it after the join
      succ->m_pred = cur->reduce();
      cur = succ;
    }
  }

  VELTA_LocalThreadManager* m_manager;
  VELTALocal_dependant_task* m_succ;
  VELTADispatcher_join* m_join;
  T* m_task;
  ITEM m_item;
  TypeReturn m_own;
  TypeReturn m_pred;
  std::atomic<int32_t> m_pending;
  int32_t m_counttask;
};

// Builds the chain from the sequence's current item to its end: every node is
// made before any is posted, then the nodes are linked and posted from the
// end, the last one (the root) excepted. Returns the first item's node.
template <class T, class S>
VELTALocal_dependant_task<T, typename S::type_next>* VELTADispatcherLocal_build_while_tree(
    T& task, S& seq, VELTADispatcher_join& join, VELTALocal_dependant_task<T, typename S::type_next>*& root,
    int depth) {
  typedef VELTALocal_dependant_task<T, typename S::type_next> t_node;
  std::vector<t_node*> nodes;
  do {
    t_node* node = new t_node(task, seq.next(), join);
    if (depth + nodes.size() > 0) node->add_pre();
    nodes.push_back(node);
  } while (seq.condition());
  for (size_t k = nodes.size() - 1; k-- > 0;) nodes[k + 1]->add_post(nodes[k]);
  root = nodes.back();
  return nodes.front();
}

template <class T, class S>
typename T::TypeReturn VELTADispatcherLocal_loop_while_reduce(T& task, S& seq) {
  VELTADispatcher_join join;
  VELTALocal_dependant_task<T, typename S::type_next>* root = nullptr;
  VELTADispatcherLocal_build_while_tree(task, seq, join, root, 0);
  return root->finish();
}

// State of a shared-counter loop, copied whole into the starter's worker
// record: every participant claims blocks of the grain from the counter.
template <class B>
class VELTADispatcherLocal_loop_forfast {
 public:
  VELTADispatcherLocal_loop_forfast(int64_t first, int64_t last, int64_t grain, B& body,
                                    VELTA_LocalThreadManager* manager)
      : m_counter(first), m_first(first), m_last(last), m_grain(grain), m_body(&body), m_manager(manager) {}

  void run() {
    if (m_first + m_grain < m_last) {
      m_counter = m_first;
      m_manager->execute_loop_forfast(this, &init_set, &run_remote);
    } else {
      m_body->run((int)m_first, (int)m_last);
    }
  }
  static void init_set(void* dst, void* src) {
    static_assert(sizeof(VELTADispatcherLocal_loop_forfast) <= 512, "fast-loop state above the record's buffer");
    std::memcpy(dst, src, sizeof(VELTADispatcherLocal_loop_forfast));
  }
  static void run_remote(void* state) {
    VELTADispatcherLocal_loop_forfast* s = static_cast<VELTADispatcherLocal_loop_forfast*>(state);
    const int64_t last = s->m_last, grain = s->m_grain;
    for (;;) {
      int64_t c = __atomic_load_n(&s->m_counter, __ATOMIC_ACQUIRE);
      if (c > last) return;
      int64_t end = last - c + 1 <= grain ? last + 1 : c + grain;
      if (atomic_compare_and_swap(&s->m_counter, c, end)) s->m_body->run((int)c, (int)(end - 1));
    }
  }

 private:
  int64_t m_counter;
  int64_t m_first;
  int64_t m_last;
  int64_t m_grain;
  B* m_body;
  VELTA_LocalThreadManager* m_manager;
};

// Posts work as tasks on the local thread manager and joins.
class VELTADispatcherLocal {
 public:
  typedef VELTADispatcherLocal_independant_task independant_task;

  template <class I, class G, class B>
  static void loop_for1(const G&, I first, I last, B& body) {
    body.VELTA_setparallel();
    VELTADispatcherLocal_loop_for_master<I, G, B> master(first, last, VELTA_LocalThreadManager::getlocalmanager(),
                                                         body);
    master.run();
  }
  template <class I, class G, class B>
  static void loop_forrange(const G&, I first, I last, B& body) {
    loop_forrangedyn<I, B>((I)G::grain, first, last, body);
  }
  template <class I, class B>
  static void loop_forrangedyn(I grain, I first, I last, B& body, int parts = 0) {
    body.VELTA_setparallel();
    VELTADispatcherLocal_loop_forrange<I, B> loop(first, last, grain, VELTA_LocalThreadManager::getlocalmanager(),
                                                  body, parts);
    loop.run();
  }
  template <class B>
  static void loop_forfast(int64_t first, int64_t last, int grain, B& body) {
    VELTADispatcherLocal_loop_forfast<B> loop(first, last, grain, body, VELTA_LocalThreadManager::getlocalmanager());
    loop.run();
  }
  template <class G, class B>
  static void loop_while(const G&, B& body) {
    body.VELTA_setparallel();
    VELTADispatcherLocal_loop_while<G, B> loop(VELTA_LocalThreadManager::getlocalmanager(), body);
    loop.run();
  }
  template <class T, class S>
  static typename T::TypeReturn loop_while_reduce(T& task, S& seq) {
    task.VELTA_setparallel();
    if (!seq.condition()) return task.getdefaultresult();
    return VELTADispatcherLocal_loop_while_reduce(task, seq);
  }
};

// Runs everything in order on the calling thread.
class VELTADispatcherSequential {
 public:
  class independant_task {
   public:
    template <class T>
    void add(T& job) {
      job.VELTA_setsequential();
      job.run();
    }
    void finish() {}
  };

  template <class I, class G, class B>
  static void loop_for1(const G&, I first, I last, B& body) {
    body.VELTA_setsequential();
    for (I i = first; i <= last; i++) body.run(i);
  }
  template <class I, class G, class B>
  static void loop_forrange(const G&, I first, I last, B& body) {
    body.VELTA_setsequential();
    body.run(first, last);
  }
  template <class I, class B>
  static void loop_forrangedyn(I, I first, I last, B& body, int = 0) {
    body.VELTA_setsequential();
    body.run(first, last);
  }
  template <class B>
  static void loop_forfast(int64_t first, int64_t last, int, B& body) {
    body.run((int)first, (int)last);
  }
  // A left fold in sequence order on the calling thread.
  template <class T, class S>
  static typename T::TypeReturn loop_while_reduce(T& task, S& seq) {
    task.VELTA_setsequential();
    if (!seq.condition()) return task.getdefaultresult();
    typename T::TypeReturn acc = task.run_child(seq.next());
    while (seq.condition()) {
      typename T::TypeReturn x = task.run_child(seq.next());
      acc = task.reduce(acc, x);
    }
    return acc;
  }
};

template <class D, class G, class I, class B>
void VELTA_loop_for(I first, I last, B& body) {
  G grain;
  D::template loop_for1<I, G, B>(grain, first, last, body);
}

template <class D, class G, class I, class B>
void VELTA_loop_for_range(I first, I last, B& body) {
  G grain;
  D::template loop_forrange<I, G, B>(grain, first, last, body);
}

// parts: as the blocked loop's (0: its default).
template <class D, class I, class B>
void VELTA_loop_for_rangedyn(I grain, I first, I last, B& body, int parts = 0) {
  D::template loop_forrangedyn<I, B>(grain, first, last, body, parts);
}

template <class D, class G, class B>
void VELTA_loop_for_fast(int64_t first, int64_t last, B& body) {
  D::template loop_forfast<B>(first, last, G::grain, body);
}

template <class D, class G, class B>
void VELTA_loop_while(B& body) {
  G grain;
  D::template loop_while<G, B>(grain, body);
}

template <class D, class T, class S>
typename T::TypeReturn VELTA_loop_while_reduce(T& task, S& seq) {
  return D::template loop_while_reduce<T, S>(task, seq);
}

// Group of heterogeneous jobs for either dispatcher.
template <class D>
class VELTA_independant_task {
 public:
  template <class T>
  void add(T& job) {
    m_group.add(job);
  }
  void finish() { m_group.finish(); }

 private:
  typename D::independant_task m_group;
};

// Single-use counting barrier.
class VELTA_barrier {
 public:
  explicit VELTA_barrier(int32_t n);
  ~VELTA_barrier();
  VELTA_barrier(const VELTA_barrier&) = delete;
  VELTA_barrier& operator=(const VELTA_barrier&) = delete;
  void wait();

 private:
  pthread_mutex_t m_mutex;
  pthread_cond_t m_cond;
  int32_t m_count;
};

template <class F>
class VELTA_executeonallnodes_functor : public VELTA_task<VELTA_executeonallnodes_functor<F> > {
 public:
  VELTA_executeonallnodes_functor(F& functor, VELTA_barrier& barrier, const std::atomic<bool>& posting,
                                  std::thread::id poster, int& inline_runs)
      : m_functor(&functor), m_barrier(&barrier), m_posting(&posting), m_poster(poster), m_inline(&inline_runs) {}
  void run() {
    // A job the poster would run at once, its slots or its queue all taken,
    // is neither run nor counted by the barrier: waiting there, the poster
    // would hold back the jobs it has yet to post, and running the functor
    // would call it on the poster more than twice. It is posted again.
    if (m_posting->load(std::memory_order_relaxed) && std::this_thread::get_id() == m_poster) {
      ++*m_inline;
      return;
    }
    (*m_functor)();
    m_barrier->wait();
  }

 private:
  F* m_functor;
  VELTA_barrier* m_barrier;
  const std::atomic<bool>* m_posting;
  std::thread::id m_poster;
  int* m_inline;
};

// Makes every worker available for its lifetime, then restores the previous
// availability: n jobs held at one barrier need n threads taking tasks.
class VELTA_allavailable {
 public:
  VELTA_allavailable();
  ~VELTA_allavailable();
  VELTA_allavailable(const VELTA_allavailable&) = delete;
  VELTA_allavailable& operator=(const VELTA_allavailable&) = delete;

 private:
  std::vector<bool> m_saved;
};

// Calls the functor once on every worker thread and once more on the calling
// thread: each job holds its thread at the barrier until all of them have
// started, so no thread can take two. Before the workers exist (they are
// created by the first post) a copy of the functor is kept for each worker to
// run as it starts, and the calling thread runs it now.
template <class F>
void VELTA_executeonallnodes(F& functor) {
  if (VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager();
      m && m->runonworkerstart([copy = functor]() {
        F f = copy;
        f();
      })) {
    functor();
    return;
  }
  VELTA_allavailable all;
  VELTADispatcherLocal_independant_task group;
  VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager();
  int n = m ? m->liveworkers() : 1;
  VELTA_barrier barrier(n);
  std::atomic<bool> posting{true};
  int inline_runs = 0;
  VELTA_executeonallnodes_functor<F> job(functor, barrier, posting, std::this_thread::get_id(), inline_runs);
  // n jobs queued; a post refused is tried again once the workers have had
  // the processor to take what fills the queue.
  for (int queued = 0; queued < n;) {
    const int before = inline_runs;
    group.add(job);
    if (inline_runs == before)
      ++queued;
    else
      std::this_thread::yield();
  }
  posting.store(false, std::memory_order_relaxed);
  group.finish();
  functor();
}
