// Layouts of the homogeneous-block records that the coefficient layer reads
// (copy, release, counts and statistics walk them without the block layer).
#pragma once
#include <cstdint>
#include "coef/coefkind.h"

class t_variable;

// One block: the elements of one total degree.
struct Hcoef {
  void* data;          // element array, owned
  void* index;         // positions of a compacted block (past its 8-byte header), owned
  int32_t count;       // stored elements (below 2^31)
  int32_t kind;        // element kind (eBHTypeCoef), 32-bit
  eBHTypeCompact compact;
};
static_assert(sizeof(Hcoef) == 32, "a block record is 32 bytes");

// A block series: blocks of total degrees degmin..degmax.
struct Hterme {
  int32_t degmin;
  int32_t degmax;
  Hcoef* tab;
  int getlen() const { return degmax - degmin + 1; }
};

// Payload of a kind-5 (and, with two more bytes, kind-6) coefficient.
struct Hpoly {
  t_variable** var;
  Hterme* serie;  // null: no blocks
  int32_t nvar;
};
static_assert(sizeof(Hpoly) <= 28, "block series header fits in the payload");
