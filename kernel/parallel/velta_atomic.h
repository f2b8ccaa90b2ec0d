// Word-sized atomic primitives of the scheduler and of the kernel's shared
// counters. Every primitive is a full barrier.
#pragma once
#include <cstdint>

void nop_full();
int CASRETURN(volatile uint64_t* word, uint64_t expected, uint64_t newval, uint64_t* out);
int CAS(volatile uint64_t* word, uint64_t expected, uint64_t newval);
// 16-byte compare-and-swap of a 16-byte aligned unit, low word at the lower
// address. Only valid when the processor has it (g_have_runtimecas2).
int CAS2(volatile void* unit, uint64_t explo, uint64_t exphi, uint64_t newlo, uint64_t newhi);
bool atomic_compare_and_swap(volatile int64_t* word, int64_t expected, int64_t newval);
void atomic_add(volatile int32_t* counter, int32_t amount);
void atomic_add(volatile int64_t* counter, int64_t amount);
// Returns the value before the increment.
int32_t atomic_inc32(volatile int32_t* counter);
// Returns true when the counter reached 0.
bool atomic_dec32(volatile int32_t* counter);
// 1-based index of the lowest set bit, 0 for 0.
int zlk_ffs(int32_t v);
int zlk_ffsl(long v);

// 1 when the processor offers the 16-byte compare-and-swap; set once at
// scheduler start-up, before any list exists.
extern int g_have_runtimecas2;
