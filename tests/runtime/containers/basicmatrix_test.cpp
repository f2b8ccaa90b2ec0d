/*
 * Checks the matrix container's row by row storage, its empty shapes and its resizing. The tests
 * compare element access by row and column with the flat array behind it, and the reported
 * dimensions with those asked for.
 */
#include <gtest/gtest.h>
#include "runtime/containers/zlk_basicmatrix.h"

namespace {

TEST(BasicMatrix, RowMajorLayout) {
  t_basicmatrix<int> m(3, 4);
  EXPECT_EQ(m.getdim1(), 3u);
  EXPECT_EQ(m.getlenlig(), 3u);
  EXPECT_EQ(m.getdim2(), 4u);
  EXPECT_EQ(m.getsize(), 12u);
  for (uint64_t i = 0; i < 3; ++i)
    for (uint64_t j = 0; j < 4; ++j) m(i, j) = static_cast<int>(10 * i + j);
  // With 4 columns, entry (1, 2) lies at 1 * 4 + 2 = 6.
  EXPECT_EQ(&m(1, 2), m.getdata() + 6);
  const t_basicmatrix<int>& c = m;
  for (uint64_t k = 0; k < 12; ++k) EXPECT_EQ(c.getdata()[k], static_cast<int>(10 * (k / 4) + k % 4));
}

TEST(BasicMatrix, EmptyShapes) {
  const struct {
    uint64_t r, c;
  } cases[] = {{0, 5}, {5, 0}, {0, 0}};
  for (const auto& s : cases) {
    t_basicmatrix<double> m(s.r, s.c);
    EXPECT_EQ(m.getsize(), 0u);
    EXPECT_EQ(m.getdata(), nullptr);
    // Both dimensions are kept as given even when there is no storage.
    EXPECT_EQ(m.getdim1(), s.r);
    EXPECT_EQ(m.getdim2(), s.c);
  }
}

// The old entries are set to 0 to 3, so a -1 after resizing can only be a fresh one.
struct Cell {
  int v = -1;  // a fresh entry
};

TEST(BasicMatrix, ResizeLosesEntries) {
  t_basicmatrix<Cell> m(2, 2);
  for (uint64_t i = 0; i < 2; ++i)
    for (uint64_t j = 0; j < 2; ++j) m(i, j).v = static_cast<int>(i * 2 + j);
  m.resize(3, 3);
  EXPECT_EQ(m.getdim1(), 3u);
  EXPECT_EQ(m.getdim2(), 3u);
  EXPECT_EQ(m.getsize(), 9u);
  for (uint64_t i = 0; i < 3; ++i)
    for (uint64_t j = 0; j < 3; ++j) EXPECT_EQ(m(i, j).v, -1) << i << "," << j;
  m.resize(0, 4);
  EXPECT_EQ(m.getdata(), nullptr);
}

}  // namespace
