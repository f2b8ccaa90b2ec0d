#include "runtime/containers/zlk_qsort_index.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_os.h"

namespace {
constexpr uint32_t kInsertionRange = 6;  // ranges of at most 7 places
constexpr int kMaxPending = 500;
}  // namespace

template <class T>
int qsort_index(int n, const T* keys, unsigned int* pos) {
  if (n <= 0) return 1;
  const uint32_t count = static_cast<uint32_t>(n);
  // Places are 1-based: place p is pos[p - 1]; its key is keys[R(p) - 1].
  auto R = [pos](uint32_t p) -> unsigned int& { return pos[p - 1]; };
  auto key = [pos, keys](uint32_t p) { return keys[pos[p - 1] - 1]; };
  auto swap = [pos](uint32_t p, uint32_t q) {
    unsigned int t = pos[p - 1];
    pos[p - 1] = pos[q - 1];
    pos[q - 1] = t;
  };

  for (uint32_t p = 1; p <= count; ++p) R(p) = p;
  uint32_t pending[2 * kMaxPending];
  int depth = 0;  // pending ranges
  uint32_t l = 1, r = count;
  for (;;) {
    if (r - l <= kInsertionRange) {
      for (uint32_t j = l + 1; j <= r; ++j) {
        unsigned int v = R(j);
        T a = keys[v - 1];
        uint32_t i = j - 1;
        while (i >= 1 && key(i) > a) {
          R(i + 1) = R(i);
          --i;
        }
        R(i + 1) = v;
      }
      if (depth == 0) return 1;
      --depth;
      r = pending[2 * depth + 1];
      l = pending[2 * depth];
      continue;
    }
    // Median of three: key(l) <= key(l+1) <= key(r) afterwards; the pivot
    // sits at l+1, places l and r stop the two scans. (Keeping the pivot at l
    // instead makes reversed input quadratic.)
    uint32_t m = (l + r) >> 1;
    swap(m, l + 1);
    if (key(l) > key(r)) swap(l, r);
    if (key(l + 1) > key(r)) swap(l + 1, r);
    if (key(l) > key(l + 1)) swap(l, l + 1);

    unsigned int v = R(l + 1);
    T a = keys[v - 1];
    uint32_t i = l + 1, j = r;
    for (;;) {
      do ++i; while (key(i) < a);
      do --j; while (key(j) > a);
      if (j < i) break;
      swap(i, j);
    }
    R(l + 1) = R(j);
    R(j) = v;

    if (depth >= kMaxPending) {
      zlk_iceerror(1083, "qsort");
      return 0;
    }
    // Keep the larger part pending, go on with the smaller one.
    if (r - i + 1 < j - l) {
      pending[2 * depth] = l;
      pending[2 * depth + 1] = j - 1;
      l = i;
    } else {
      pending[2 * depth] = i;
      pending[2 * depth + 1] = r;
      r = j - 1;
    }
    ++depth;
  }
}

template int qsort_index<unsigned int>(int, const unsigned int*, unsigned int*);
template int qsort_index<unsigned short>(int, const unsigned short*, unsigned int*);
template int qsort_index<double>(int, const double*, unsigned int*);

int qsort_index_nanfirst(int n, const double* keys, unsigned int* pos) {
  double* ordered = nullptr;
  for (int i = 0; i < n; ++i) {
    if (!std::isnan(keys[i])) continue;
    if (!ordered) {
      ordered = static_cast<double*>(zlk_malloc(size_t(n) * sizeof(double)));
      memcpy(ordered, keys, size_t(n) * sizeof(double));
    }
    ordered[i] = -HUGE_VAL;
  }
  const int done = qsort_index<double>(n, ordered ? ordered : keys, pos);
  free(ordered);
  return done;
}
