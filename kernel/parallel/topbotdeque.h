// Work-stealing deque of task pointers: the owner pushes and pops at the
// bottom, thieves take the oldest entry at the top.
#pragma once
#include <atomic>
#include <cstdint>

constexpr uint32_t TOPBOTDEQUE_SIZE = 8192;

// Age (top index in the high half, change tag in the low half), bottom index
// and slots lie 64 KiB apart so that thieves, owner and slots never share a
// cache line or page. The slots are left unwritten until a push fills them
// (no entry is read before it was pushed): a deque costs its memory only as
// far as it was ever used.
struct topbotdeque {
  alignas(64) std::atomic<uint64_t> m_age;
  char m_pad1[65536 - sizeof(std::atomic<uint64_t>)];
  std::atomic<uint32_t> m_bot;
  char m_pad2[65536 - sizeof(std::atomic<uint32_t>)];
  alignas(std::atomic<void*>) unsigned char m_slotbytes[TOPBOTDEQUE_SIZE * sizeof(std::atomic<void*>)];
  std::atomic<void*>& slot(uint32_t i) { return reinterpret_cast<std::atomic<void*>*>(m_slotbytes)[i]; }
};
static_assert(sizeof(std::atomic<void*>) == sizeof(void*), "deque slots are plain words");

void ttopbotdeque_init(topbotdeque* d);
// 1 when stored, 0 when refused (the bottom reached the array end while
// entries remain). Owner only.
int ttopbotdeque_push(topbotdeque* d, void* task);
// Owner pop (newest) when self equals victim, else a steal (oldest).
void* ttopbotdeque_pop(int self, int victim, topbotdeque* d);
// Unsynchronised snapshot.
bool ttopbotdeque_isempty(topbotdeque* d);

inline uint32_t ttopbotdeque_top(uint64_t age) { return (uint32_t)(age >> 32); }
inline uint32_t ttopbotdeque_tag(uint64_t age) { return (uint32_t)age; }
