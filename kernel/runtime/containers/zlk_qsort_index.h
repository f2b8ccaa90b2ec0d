// Indirect sort: fills pos[0..n-1] with the 1-based positions of the keys in
// non-decreasing key order; the keys are not moved. No heap allocation.
#pragma once
#include <cstdint>

// Returns 1 when done; 0 only if the range stack overflowed (internal error
// 1083, which cannot happen for a 32-bit count) and the error layer returned.
template <class T>
int qsort_index(int n, const T* keys, unsigned int* pos);

extern template int qsort_index<unsigned int>(int, const unsigned int*, unsigned int*);
extern template int qsort_index<unsigned short>(int, const unsigned short*, unsigned int*);
extern template int qsort_index<double>(int, const double*, unsigned int*);

// The same order for doubles, where a NaN (which has no place in the order and
// would break the sort's bounds) ranks first; the keys are not changed.
int qsort_index_nanfirst(int n, const double* keys, unsigned int* pos);
