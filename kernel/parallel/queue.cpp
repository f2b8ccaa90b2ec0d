/*
 * Implements two lock-free stacks of intrusive nodes. The multi-consumer stack changes its head
 * together with a change counter in one 16-byte exchange or, where that is missing, goes through
 * LL and SC, which emulate a load-linked word with a tagged 64-bit exchange. tlifo_init2 fixes the
 * mode of a list, and later pushes and pops branch on it. In the emulated mode p must belong to
 * one thread at a time, since LL leaves a reservation under p that the next SC with that p
 * compares against.
 */
#include "parallel/queue.h"
#include <new>
#include "parallel/velta_atomic.h"

namespace {
constexpr int kStretch = 512 / sizeof(std::atomic<uint64_t>);  // words per 512 bytes
// A tag has 64 bits with the writer in the low 10, which leaves 54 for the sequence and limits the
// participants to 1024.
constexpr uint64_t kSeqMask = (uint64_t(1) << 54) - 1;

std::atomic<uint64_t>* llsc_array(int stretches) {
  auto* a = new (std::align_val_t(512)) std::atomic<uint64_t>[(size_t)stretches * kStretch];
  for (size_t i = 0; i < (size_t)stretches * kStretch; i++) a[i].store(0, std::memory_order_relaxed);
  return a;
}
inline std::atomic<uint64_t>& at(std::atomic<uint64_t>* a, int stretch) { return a[(size_t)stretch * kStretch]; }
inline std::atomic<uint64_t>& buffer(stllsc* v, int p, uint64_t seq) { return at(v->m_buffers, 2 * p + (int)(seq & 1)); }
}  // namespace

void LLSC_init(stllsc* v, int n, uint64_t initial) {
  v->m_n = n;
  v->m_buffers = llsc_array(2 * n);
  v->m_saved = llsc_array(n);
  v->m_savedseq = llsc_array(n);
  v->m_reservedtag = llsc_array(n);
  v->m_nextseq = llsc_array(n);
  // Participant 0 counts as the writer of sequence 1, which holds the initial value, so its own
  // next store is 2 while the others start at 1.
  for (int p = 0; p < n; p++) at(v->m_nextseq, p).store(p == 0 ? 2 : 1, std::memory_order_relaxed);
  buffer(v, 0, 1).store(initial, std::memory_order_relaxed);
  v->m_tag.store(uint64_t(1) << 10, std::memory_order_seq_cst);
}

uint64_t LL(stllsc* v, int p) {
  uint64_t tag = v->m_tag.load(std::memory_order_seq_cst);
  at(v->m_reservedtag, p).store(tag, std::memory_order_relaxed);
  int q = (int)(tag & 1023);
  uint64_t s = tag >> 10;
  uint64_t value = buffer(v, q, s).load(std::memory_order_seq_cst);
  uint64_t t = at(v->m_savedseq, q).load(std::memory_order_seq_cst);
  // The buffer of sequence s is overwritten only by q's store s + 2, which q begins after saving
  // s. With s = 1, a saved sequence of 0 accepts the value; once it is 1, neither 3 nor 2 equals s
  // and the saved copy is taken.
  if (((t + 2) & kSeqMask) == s || ((t + 1) & kSeqMask) == s) return value;
  // q has overwritten that buffer since: its saved copy is at least as new, and
  // a store-conditional based on this load fails anyway.
  return at(v->m_saved, q).load(std::memory_order_seq_cst);
}

int SC(stllsc* v, int p, uint64_t value) {
  uint64_t s = at(v->m_nextseq, p).load(std::memory_order_relaxed);
  // This is not the buffer that p's last published tag names, so readers of that value are
  // undisturbed. A failed exchange leaves m_nextseq alone, and the next attempt reuses the same
  // buffer.
  buffer(v, p, s).store(value, std::memory_order_seq_cst);
  uint64_t expected = at(v->m_reservedtag, p).load(std::memory_order_relaxed);
  uint64_t tag = ((s & kSeqMask) << 10) | (uint64_t)p;
  if (!v->m_tag.compare_exchange_strong(expected, tag, std::memory_order_seq_cst)) return 0;
  // Keep the value that the next store-conditional will overwrite.
  at(v->m_saved, p).store(buffer(v, p, s - 1).load(std::memory_order_relaxed), std::memory_order_seq_cst);
  // Stored after the copy, so that a reader who sees the new sequence finds the value already in
  // m_saved.
  at(v->m_savedseq, p).store((s - 1) & kSeqMask, std::memory_order_seq_cst);
  at(v->m_nextseq, p).store(s + 1, std::memory_order_relaxed);
  return 1;
}

void tlifo_release(stlifo* l) {
  stllsc* v = &l->m_llsc;
  for (auto* a : {v->m_buffers, v->m_saved, v->m_savedseq, v->m_reservedtag, v->m_nextseq})
    ::operator delete[](a, std::align_val_t(512));
  v->m_buffers = v->m_saved = v->m_savedseq = v->m_reservedtag = v->m_nextseq = nullptr;
}

void tlifo_init2(int n, stlifo* l) {
  l->m_cas2 = g_have_runtimecas2;
  l->m_head.store(0, std::memory_order_relaxed);
  l->m_count.store(0, std::memory_order_relaxed);
  // The emulation's arrays (6 n stretches of 512 bytes, for each of the
  // scheduler's n lists) only where the 16-byte exchange is missing.
  if (l->m_cas2) {
    stllsc* v = &l->m_llsc;
    v->m_buffers = v->m_saved = v->m_savedseq = v->m_reservedtag = v->m_nextseq = nullptr;
    v->m_tag.store(0, std::memory_order_relaxed);
    v->m_n = n;
  } else {
    LLSC_init(&l->m_llsc, n, 0);
  }
}

void tlifo_push(int p, stlifo* l, objlist2* node) {
  if (l->m_cas2) {
    for (;;) {
      uint64_t c = l->m_count.load(std::memory_order_acquire);
      uint64_t h = l->m_head.load(std::memory_order_acquire);
      node->m_next.store((objlist2*)h, std::memory_order_relaxed);
      // The counter was read before the head, so a change between the two reads leaves c stale and
      // the exchange fails even if the same node is on top again.
      if (CAS2(&l->m_head, h, c, (uint64_t)node, c + 1)) return;
    }
  }
  do {
    uint64_t h = LL(&l->m_llsc, p);
    node->m_next.store((objlist2*)h, std::memory_order_relaxed);
  } while (!SC(&l->m_llsc, p, (uint64_t)node));
}

objlist2* tlifo_pop(int p, stlifo* l) {
  objlist2* h;
  if (l->m_cas2) {
    for (;;) {
      h = (objlist2*)l->m_head.load(std::memory_order_acquire);
      if (!h) return nullptr;
      uint64_t c = l->m_count.load(std::memory_order_acquire);
      // h may have been popped by another thread meanwhile: its link is still
      // readable memory, and the counter makes the exchange fail.
      objlist2* next = h->m_next.load(std::memory_order_relaxed);
      if (CAS2(&l->m_head, (uint64_t)h, c, (uint64_t)next, c + 1)) break;
    }
  } else {
    for (;;) {
      h = (objlist2*)LL(&l->m_llsc, p);
      if (!h) return nullptr;
      objlist2* next = h->m_next.load(std::memory_order_relaxed);
      if (SC(&l->m_llsc, p, (uint64_t)next)) break;
    }
  }
  h->m_next.store(nullptr, std::memory_order_relaxed);
  return h;
}

bool tlifo_isempty(int p, stlifo* l) {
  if (l->m_cas2) return l->m_head.load(std::memory_order_acquire) == 0;
  // LL replaces the reservation of p, so this must not run between an LL and the SC that belongs
  // to it.
  return LL(&l->m_llsc, p) == 0;
}

bool tlifo_ismaybeempty(stlifo* l) { return l->m_head.load(std::memory_order_relaxed) == 0; }

void tlifo_singleconsumer_init2(stlifo_singleconsumer* l) { l->m_head.store(nullptr); }

void tlifo_singleconsumer_push(stlifo_singleconsumer* l, objlist2* node) {
  objlist2* h = l->m_head.load(std::memory_order_relaxed);
  do {
    node->m_next.store(h, std::memory_order_relaxed);
  } while (!l->m_head.compare_exchange_weak(h, node, std::memory_order_seq_cst, std::memory_order_relaxed));
}

objlist2* tlifo_singleconsumer_popall(stlifo_singleconsumer* l) {
  return l->m_head.exchange(nullptr, std::memory_order_seq_cst);
}

// Only one thread may remove nodes: nobody else can then take h off and push it back with a
// different link, so comparing the pointer alone is enough.
objlist2* tlifo_singleconsumer_pop(stlifo_singleconsumer* l) {
  objlist2* h = l->m_head.load(std::memory_order_acquire);
  while (h && !l->m_head.compare_exchange_weak(h, h->m_next.load(std::memory_order_relaxed),
                                               std::memory_order_seq_cst, std::memory_order_acquire)) {
  }
  if (h) h->m_next.store(nullptr, std::memory_order_relaxed);
  return h;
}

bool tlifo_singleconsumer_isempty(stlifo_singleconsumer* l) {
  return l->m_head.load(std::memory_order_acquire) == nullptr;
}
bool tlifo_singleconsumer_ismaybeempty(stlifo_singleconsumer* l) {
  return l->m_head.load(std::memory_order_relaxed) == nullptr;
}
