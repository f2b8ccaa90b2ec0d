/*
 * Keeps a bounded work-stealing deque: the owner pushes and pops at the bottom while other threads
 * steal from the top. The top index and a tag share the 64-bit age word, so a thief claims an
 * entry with one exchange, and the owner competes for that word only over the last entry. Top
 * moves up until the owner resets both indices to 0 on an emptied deque.
 */
#include "parallel/topbotdeque.h"

namespace {
constexpr uint32_t kLast = TOPBOTDEQUE_SIZE - 1;  // never written
inline uint64_t makeage(uint32_t top, uint32_t tag) { return ((uint64_t)top << 32) | tag; }
}  // namespace

void ttopbotdeque_init(topbotdeque* d) {
  d->m_age.store(0, std::memory_order_relaxed);
  d->m_bot.store(0, std::memory_order_relaxed);
}

int ttopbotdeque_push(topbotdeque* d, void* task) {
  uint32_t b = d->m_bot.load(std::memory_order_relaxed);
  if (b != kLast) {
    d->slot(b).store(task, std::memory_order_relaxed);
    d->m_bot.store(b + 1, std::memory_order_release);
    return 1;
  }
  uint64_t age = d->m_age.load(std::memory_order_seq_cst);
  if (d->m_bot.load(std::memory_order_relaxed) > ttopbotdeque_top(age)) return 0;
  // Empty at the array end: restart at index 0 with a new tag.
  d->m_bot.store(0, std::memory_order_seq_cst);
  // Bottom goes to 0 before top does, since a thief seeing top 0 with the old bottom would take
  // entries that are already gone.
  d->m_age.compare_exchange_strong(age, makeage(0, ttopbotdeque_tag(age) + 1), std::memory_order_seq_cst);
  d->slot(0).store(task, std::memory_order_relaxed);
  d->m_bot.store(1, std::memory_order_release);
  return 1;
}

static void* owner_pop(topbotdeque* d) {
  uint32_t b = d->m_bot.load(std::memory_order_relaxed);
  if (b == 0) return nullptr;
  b--;
  // Publish the lowered bottom before reading age, or owner and thief could
  // both take the last entry.
  d->m_bot.store(b, std::memory_order_seq_cst);
  void* task = d->slot(b).load(std::memory_order_relaxed);
  uint64_t age = d->m_age.load(std::memory_order_seq_cst);
  uint32_t t = ttopbotdeque_top(age);
  uint64_t reset = makeage(0, ttopbotdeque_tag(age) + 1);
  // With top 3, a bottom lowered from 6 to 5 gives entry 5 to the owner without an exchange;
  // lowered from 4 to 3, it reaches the last entry, which a thief may be claiming too.
  if (b > t) return task;
  d->m_bot.store(0, std::memory_order_seq_cst);
  if (b == t && d->m_age.compare_exchange_strong(age, reset, std::memory_order_seq_cst)) return task;
  d->m_age.store(reset, std::memory_order_seq_cst);
  return nullptr;
}

static void* steal(topbotdeque* d) {
  for (;;) {
    uint64_t age = d->m_age.load(std::memory_order_seq_cst);
    uint32_t b = d->m_bot.load(std::memory_order_seq_cst);
    uint32_t t = ttopbotdeque_top(age);
    if (b <= t) return nullptr;
    // Read before the exchange, because once top has moved the owner may restart at 0 and
    // overwrite this slot.
    void* task = d->slot(t).load(std::memory_order_relaxed);
    // Every change of age changes the tag, so a stale snapshot always fails.
    if (d->m_age.compare_exchange_strong(age, makeage(t + 1, ttopbotdeque_tag(age) + 1),
                                         std::memory_order_seq_cst))
      return task;
  }
}

void* ttopbotdeque_pop(int self, int victim, topbotdeque* d) {
  return self == victim ? owner_pop(d) : steal(d);
}

bool ttopbotdeque_isempty(topbotdeque* d) {
  return ttopbotdeque_top(d->m_age.load(std::memory_order_relaxed)) >=
         d->m_bot.load(std::memory_order_relaxed);
}
