// The d'Alembert declarations and class-restricted exponent tables: variables
// in conjugate pairs (z1, z1b, z2, z2b, ...), the parity variables, and for
// every degree d, alternating sum a and parity p the count and the table of the
// monomials of that class, in lexicographic ascending order. Counts and tables
// are built on first request from any thread, each table once, under a lock
// table of their own (keys never shared with the homogeneous tables).
#pragma once
#include <cstdint>
#include "blocks/homoginfo.h"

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

// Every kind-5 part of the tree c as d'Alembert blocks, in place; a part with
// a monomial outside its class (449) or without declared classes (224, 441) is
// left as it was.
void homog2HDAL(t_cctx* ctx, coef* c);
