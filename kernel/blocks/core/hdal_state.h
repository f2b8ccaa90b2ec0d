// The d'Alembert declarations and class-restricted exponent tables: variables
// in conjugate pairs (z1, z1b, z2, z2b, ...), the parity variables, and for
// every degree d, alternating sum a and parity p the count and the table of the
// monomials of that class, in lexicographic ascending order. Counts and tables
// are built on first request from any thread, each table once, under a lock
// table of their own (keys never shared with the homogeneous tables).
#pragma once
#include <cstdint>
#include "blocks/core/homoginfo.h"

class t_cctx;
struct couple;

// The declared d'Alembert variables in coordinate order (null when none).
t_variable* const* HDALvariables();
// The parity flag of coordinate k (0 or 1).
int HDALparity(int k);

// Monomials of degree d, alternating sum a and parity p; 0xFFFFFFFF before any
// declaration.
uint32_t HDALsize(int d, int a, int p);
// The table of class (d, a, p), built when missing; null when the class has no
// monomial or nothing is declared.
const t_homogtabexp8* HDALrequest_tab_exp(int d, int a, int p);
const t_homogtabexp8* HDALgettabexpb(int d, int a, int p);

// ---- address sets: the product-address tables of one ordered pair of
// classes, one table per pair of degrees, built on first request under a lock
// table of their own ----
struct t_hdalset;
struct HMulTable;
// The set of the classes (a1, p1) x (a2, p2); swap 1 when the set was made for
// the pair the other way round (its rows then hold the second class).
struct t_hdalhandle {
  t_hdalset* set;
  int swap;
};
t_hdalhandle HDALgetmuladr(int a1, int p1, int a2, int p2);
// The callbacks of the block-product driver, userdata a t_hdalhandle*: the
// table of a block of degree d1 of the first class times one of degree d2 of
// the second (null after a run-time error), and the monomial count of the
// product's class at degree d.
HMulTable* HDALgettabmul(int d1, int d2, void* handle, int* swap);
int HDALgetsize(int d, void* handle);
// Whether a product of the handle's classes up to result degree hi may run by
// grids, without tables (blocks/homog/hmul_ranks.h: two conjugate pairs, no
// parity variable), with the alternating sums of its first and second
// operands; swap as the tables give it (1: the second operand's blocks are
// the rows).
bool HDALgrid(const void* handle, int hi, int* ax, int* ay, int* swap);
// false: the tables' entries found by searching the product class's table,
// not read from an index of its monomials (tests compare both ways).
extern bool g_zlk_hdal_tabindex;

// Every kind-5 part of the tree c as d'Alembert blocks, in place; a part with
// a monomial outside its class (449) or without declared classes (224, 441) is
// left as it was.
void homog2HDAL(t_cctx* ctx, coef* c);
