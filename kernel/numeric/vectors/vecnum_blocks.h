// The loops of the machine vectors (doubles and complex doubles) that run over
// the scheduler's workers: a vector of ZLK_VECNUM_PARMIN elements or more is
// cut into blocks of ZLK_VECNUM_BLOCK elements, each computed by one worker
// with the plain loop the compiler vectorises; the function is called once per
// block, never per element.
#pragma once
#include <cstdint>

constexpr uint64_t ZLK_VECNUM_BLOCK = 1u << 15;
constexpr uint64_t ZLK_VECNUM_PARMIN = 1u << 17;

// f(data, begin, end) for the blocks of [0, n): on the workers when n is
// ZLK_VECNUM_PARMIN or more and the calling thread's context may run in
// parallel, else on the calling thread. Blocks write disjoint elements.
void zlk_vecnum_blocks(uint64_t n, void (*f)(void* data, uint64_t begin, uint64_t end), void* data);
// The same over a callable f(begin, end).
template <class F>
void zlk_vecnum_blocks(uint64_t n, F& f) {
  zlk_vecnum_blocks(n, [](void* d, uint64_t b, uint64_t e) { (*static_cast<F*>(d))(b, e); }, &f);
}

// out[i] = sqrt(in[i]) for i < n, rounded as the C library's sqrt (the
// processor's correctly rounded root), NaN below zero; out may be in (then
// in blocks over the workers).
void zlk_vecnum_sqrt_dbl(double* out, const double* in, uint64_t n);
// The sum of x[0 .. n-1] in index order, each addition rounded: the plain
// sum, its partial sum kept in a register.
double zlk_vecnum_sum_dbl(const double* x, uint64_t n);
