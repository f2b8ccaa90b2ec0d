// Value types of the number kinds as the coefficient layer sees them. The
// machine, multiprecision and interval kinds own these records; until their
// headers land, the layouts are declared here (their sizes are fixed by the
// coefficient storage) and this file is the one place to switch.
#pragma once
#include <cstddef>
#include <cstdint>
#include <gmp.h>
#include <mpfr.h>
#include <mpc.h>
#include "runtime/containers/containers.h"

struct complexe {
  double re;
  double im;
};
struct rationnel {
  int64_t num;
  int64_t den;
};
struct zrat {  // complex machine rational, 32-byte heap cell
  rationnel re;
  rationnel im;
};
struct zquad {  // complex quad, 16-byte heap cell
  double re;
  double im;
};
struct t_dbiasinterval {
  double inf;
  double sup;
};
struct t_dcbiasinterval {
  t_dbiasinterval re;
  t_dbiasinterval im;
};
struct t_ldbiasinterval {
  double inf;
  double sup;
};
struct t_ldcbiasinterval {
  t_ldbiasinterval re;
  t_ldbiasinterval im;
};
struct t_zintmp {  // Gaussian GMP integer, 32-byte heap cell
  __mpz_struct re[1];
  __mpz_struct im[1];
};
struct t_zratmp {  // complex GMP rational, 64-byte heap cell
  __mpq_struct re[1];
  __mpq_struct im[1];
};

// The fast evaluator's number: a double (kind 2) or a complex double (kind 3).
union t_unumeric {
  double d;
  complexe z;
};
typedef int32_t t_enumeric;
struct numeric {
  t_unumeric v;
  t_enumeric kind;
};

static_assert(sizeof(zrat) == 32 && sizeof(zquad) == 16 && sizeof(t_dbiasinterval) == 16 &&
              sizeof(t_dcbiasinterval) == 32 && sizeof(t_zintmp) == 32 && sizeof(t_zratmp) == 64,
              "heap cell sizes of the number kinds");

// The cell of a GMP integer coefficient is a block of 24 bytes holding GMP's
// record and one limb of its own: a value that fits a machine word needs no
// other block, a larger one takes its limbs from GMP's memory functions, which
// grow them out of the own limb. Cells come from blocks of their own, so that
// those functions know an own limb from its address (zlk_cellblock_holds) and
// never free it. Cells are made and freed only through the functions below.
struct t_mpzcell {
  __mpz_struct z;
  mp_limb_t limb;
};
static_assert(sizeof(t_mpzcell) == ZLK_CELLBLOCK_SIZE && offsetof(t_mpzcell, limb) == 16,
              "own limb of an integer cell");
// An integer of two words made as words (the terms of a product) has a cell
// of 32 bytes with two limbs of its own: a cell and a block of 16 bytes for
// its limbs would take 40. Its own limbs are known from their block as the
// one of a cell is (zlk_widecell_holds); it is freed as any cell.
struct t_mpzwidecell {
  __mpz_struct z;
  mp_limb_t limb[2];
};
static_assert(sizeof(t_mpzwidecell) == ZLK_WIDECELLBLOCK_SIZE && offsetof(t_mpzwidecell, limb) == 16,
              "own limbs of a wide integer cell");
// Whether the limbs of the record z are the own limbs of an integer cell (its
// own cell's or, after a swap, another's).
inline bool zlk_mpz_ownlimb(const __mpz_struct* z) {
  return (z->_mp_alloc == 1 && zlk_cellblock_holds(z->_mp_d)) || (z->_mp_alloc == 2 && zlk_widecell_holds(z->_mp_d));
}
// Whether the record of a cell holds its value in the cell's own limb; when
// not, its limbs are GMP's to free (another cell's limb is known there).
inline bool zlk_mpzcell_inown(const __mpz_struct* cell) {
  return cell->_mp_d == &reinterpret_cast<const t_mpzcell*>(cell)->limb;
}
// Block p of the cells' slab (zlk_cellblock_alloc, or a batch of
// zlk_cellblock_alloc_many) made a cell holding 0, its record live on the own
// limb.
inline __mpz_struct* zlk_mpzcell_at(void* p) {
  auto* c = static_cast<t_mpzcell*>(p);
  c->z._mp_alloc = 1;
  c->z._mp_size = 0;
  c->z._mp_d = &c->limb;
  return &c->z;
}
// A new cell holding 0, its record live on the own limb.
inline __mpz_struct* zlk_mpzcell_alloc() { return zlk_mpzcell_at(zlk_cellblock_alloc()); }
inline void zlk_mpzcell_free(void* p) { zlk_anycellblock_free(p); }
// The same for a cell known to be wide or not: one whose record holds its
// value in its own limbs is wide when they are two.
inline void zlk_mpzcell_free(void* p, bool wide) { wide ? zlk_widecellblock_free(p) : zlk_cellblock_free(p); }
// A new wide cell holding 0, its record live on its two own limbs.
inline __mpz_struct* zlk_mpzcell_widealloc() {
  auto* c = static_cast<t_mpzwidecell*>(zlk_widecellblock_alloc());
  c->z._mp_alloc = 2;
  c->z._mp_size = 0;
  c->z._mp_d = c->limb;
  return &c->z;
}
// The cell of a GMP rational coefficient: its record and an own limb for each
// part, which a part of one word may hold its value in (a fraction of the
// product's words needs no other block), known from its address as an
// integer cell's own limb is (zlk_cellblock_holds: 16 bytes apart). Made and
// freed only through these two; its record is left to the caller.
struct t_mpqcell {
  __mpq_struct q;
  mp_limb_t num, spare, den;
};
static_assert(sizeof(t_mpqcell) == ZLK_RATCELLBLOCK_SIZE && offsetof(t_mpqcell, num) == 32 &&
                  offsetof(t_mpqcell, den) == 48,
              "own limbs of a rational cell");
inline __mpq_struct* zlk_mpqcell_alloc() { return static_cast<__mpq_struct*>(zlk_ratcellblock_alloc()); }
inline void zlk_mpqcell_free(void* p) { zlk_ratcellblock_free(p); }
// Whether z, a part of the record of a rational cell, holds its value in one
// of the cell's own limbs.
inline bool zlk_mpqcell_inown(const __mpq_struct* cell, const __mpz_struct* z) {
  const t_mpqcell* c = reinterpret_cast<const t_mpqcell*>(cell);
  return z->_mp_d == &c->num || z->_mp_d == &c->den;
}
// Block p of the cells' slab (zlk_cellblock_alloc, or a batch of
// zlk_cellblock_alloc_many) made a cell holding v (a non-zero machine word),
// without GMP.
inline __mpz_struct* zlk_mpzcell_in(void* p, long long v) {
  auto* c = static_cast<t_mpzcell*>(p);
  c->z._mp_alloc = 1;
  c->z._mp_size = v < 0 ? -1 : v > 0;
  c->z._mp_d = &c->limb;
  c->limb = v < 0 ? 0ULL - (unsigned long long)v : (unsigned long long)v;
  return &c->z;
}
// A new cell holding v (a non-zero machine word), without GMP.
inline __mpz_struct* zlk_mpzcell_ll(long long v) { return zlk_mpzcell_in(zlk_cellblock_alloc(), v); }
