// Lock-free lists of intrusive nodes: the multi-consumer stack that serves as
// the free list of task slots, and a many-producer single-consumer stack.
// The lists never allocate, copy or free nodes.
#pragma once
#include <atomic>
#include <cstdint>

// A list node: its first word is the link to the next node. The link is read
// by other threads even right after the node was popped, hence atomic.
class objlist2 {
 public:
  objlist2() noexcept {}
  std::atomic<objlist2*> m_next;
};

// Emulated load-linked/store-conditional word for a fixed set of
// participants, each with its own index and its own 512-byte stretches.
struct stllsc {
  std::atomic<uint64_t>* m_buffers;    // two value words per participant
  std::atomic<uint64_t>* m_saved;      // last value displaced from the buffers
  std::atomic<uint64_t>* m_savedseq;   // its sequence number
  std::atomic<uint64_t> m_tag;         // writer (low 10 bits) and sequence
  std::atomic<uint64_t>* m_reservedtag;
  std::atomic<uint64_t>* m_nextseq;
  int m_n;
};
void LLSC_init(stllsc* v, int n, uint64_t initial);
uint64_t LL(stllsc* v, int p);
int SC(stllsc* v, int p, uint64_t value);

// Multi-consumer stack. With the 16-byte compare-and-swap, head and change
// counter form the unit that the exchange changes; otherwise the head lives in
// the emulated load-linked word.
struct alignas(16) stlifo {
  std::atomic<uint64_t> m_head;   // objlist2*
  std::atomic<uint64_t> m_count;  // change counter
  stllsc m_llsc;
  int m_cas2;  // the mode the list was initialised in
};
void tlifo_init2(int n, stlifo* l);
void tlifo_push(int p, stlifo* l, objlist2* node);
objlist2* tlifo_pop(int p, stlifo* l);
bool tlifo_isempty(int p, stlifo* l);
bool tlifo_ismaybeempty(stlifo* l);
// Frees the emulation arrays of a list that does not live as long as the
// process (the scheduler's lists never end).
void tlifo_release(stlifo* l);

struct stlifo_singleconsumer {
  std::atomic<objlist2*> m_head;
};
void tlifo_singleconsumer_init2(stlifo_singleconsumer* l);
void tlifo_singleconsumer_push(stlifo_singleconsumer* l, objlist2* node);
objlist2* tlifo_singleconsumer_popall(stlifo_singleconsumer* l);
objlist2* tlifo_singleconsumer_pop(stlifo_singleconsumer* l);
bool tlifo_singleconsumer_isempty(stlifo_singleconsumer* l);
bool tlifo_singleconsumer_ismaybeempty(stlifo_singleconsumer* l);
