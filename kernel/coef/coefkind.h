// Every coefficient kind the kernel knows, and what a kind brings with it. The
// value (runtime/records/coef.h) only carries the kind byte; what a kind does is found
// through its record of the operation table (coef/coefvtable.h).
//
// A new kind touches two files, and its test:
// - its row of coef/kinds.txt: a free number below 64 (the numbers are written
//   into series files: never renumber, never reuse), its name, its record's
//   name, family and owner folder, and for a number kind its form, sort, the
//   width, element and value types of its blocks and its initialiser. The
//   build makes from it the enumerator below, the row of zlk_coefkind_rows,
//   the kind's place in the lists of number kinds the block layer expands
//   (its cells there come from the list), the kinds its blocks meet in and the
//   kinds of its mode (coefkind_meet, coefkind_modekind) and, for a number
//   kind, the registration of its initialiser by its owner's start-up function
//   (ZLK_COEF_KINDINITS_<owner>, after the rows before it);
// - in its owner's folder, the initialiser that fills its record: the name,
//   copies, deletecoef, its own cells and rows against the kinds it meets,
//   save, load, saveF and the text reader, aff_fact_coef and sortie_dist, and
//   g_BHSize, g_BHZero, gc_BHUn, gc_BHReel, gc_BHCplx. A number kind starts
//   from coef/coefnum_shared.h, registers its standard functions in the order
//   of coef/coefnum_register.h and calls coef_vtable_init_numberpair for each
//   kind it meets; int2coef and zint2coef too unless its value type is its
//   mode's machine pair's (coef_kindint then gives its own kind: a copy of
//   that pair's initialiser is enough). A kind of another family is registered
//   by its owner's start-up function (coef_register_kindinit, coef/coefvtable.h);
// - its test.
// The build stops, naming the kind, when no source of the owner's folder
// defines the initialiser its row names, and when an element type is not as
// wide as its row says; tests/coef/kinds_test.cpp fails, naming the kind, when
// its record and its row disagree (another name, width or pair). A kind no file holds
// takes a number handed out at start-up (zlk_coefnum_register) instead of a
// row. The cells that a higher layer owns for a kind (its products with
// series, its printers) come through coef_vtable_register_kindcells, which
// that layer calls from its start-up function (coef/coefvtable.h); an element
// type new to the block layer needs its element operations there.
#pragma once
#include "runtime/records/records.h"

// The kinds of coef/kinds.txt (the numbers are written into series files:
// never renumber).
enum eBHTypeCoef : signed char {
#include "coefkind_enum.inc"
  // 64, 65, 66: residues handed out at start-up (zlk_coefnum_register); read the
  // number from the registration, never from a constant.
  BH_MAXKIND = ZLK_COEF_NKIND - 1,
};

// A row of the table of kinds: what a kind is, whichever owner fills its record.
enum class t_coefkind_family : signed char { zero, number, series, blocks, numpoly, residuepoly, unused };
enum class t_coefkind_form : signed char { none, real, cplx };
enum class t_coefkind_sort : signed char { none, exact, floating, interval };
struct t_coefkind_row {
  int kind;
  const char* tag;     // BH_<tag>
  const char* record;  // the name its initialiser gives the record
  t_coefkind_family family;
  const char* owner;   // the folder of kernel/ whose initialiser fills the record
  int real, complex;   // a number kind: the kinds of its real and complex pair
  t_coefkind_form form;
  t_coefkind_sort sort;
  bool machine;        // a number kind held in machine words and floats, not multiprecision
  t_eModeNum mode;     // a number kind: the numeric mode whose numbers it is among
  int width;           // a number kind: the bytes of an element of its blocks
};
inline constexpr t_coefkind_row zlk_coefkind_rows[] = {
#include "coefkind_rows.inc"
};
inline constexpr int zlk_coefkind_nrows = int(sizeof zlk_coefkind_rows / sizeof *zlk_coefkind_rows);
// The row of kind k, or null for a number no row holds (the kinds handed out
// at start-up among them).
constexpr const t_coefkind_row* coefkind_row(int k) {
  for (const t_coefkind_row& r : zlk_coefkind_rows)
    if (r.kind == k) return &r;
  return nullptr;
}

// The number kinds, each as a call of the layer's own X (coefkind_lists.inc):
// ZLK_COEF_NUMBERS(X) X(K, R, Z, ELEMENT, VALUE), ZLK_COEF_REALNUMBERS(X)
// X(K, Z, ELEMENT, VALUE), ZLK_COEF_COMPLEXNUMBERS(X) X(Z, R, ELEMENT, VALUE),
// ZLK_COEF_EXACTNUMBERS(X), ZLK_COEF_FLOATNUMBERS(X), ZLK_COEF_INTERVALNUMBERS(X)
// X(K, R, Z, ELEMENT, VALUE) the number kinds of one sort, ZLK_COEF_ROWNUMBERS(X)
// X(K) every number kind in start-up order, ZLK_COEF_MEETS(X) X(A, B, R) the
// kinds blocks meet in, ZLK_COEF_MODES(X) X(M, K, B) the kinds of each mode,
// with R and Z the real and complex kinds of K's pair, ELEMENT the type of an
// element of its blocks, VALUE the type a constant of the kind is read as.
#include "coefkind_lists.inc"

// Runs real.template operator()<K, Z>() when a is the real kind K of a number
// pair (K, Z), complex.template operator()<Z, K>() when it is the pair's
// complex kind Z; for any other kind runs neither and answers false.
template <class R, class C>
bool coefkind_numberpair(int a, R&& real, C&& complex) {
  switch (a) {
#define ZLK_COEF_PAIR_REAL(K, Z, E, V) \
  case K: real.template operator()<K, Z>(); return true;
#define ZLK_COEF_PAIR_COMPLEX(Z, K, E, V) \
  case Z: complex.template operator()<Z, K>(); return true;
    ZLK_COEF_REALNUMBERS(ZLK_COEF_PAIR_REAL)
    ZLK_COEF_COMPLEXNUMBERS(ZLK_COEF_PAIR_COMPLEX)
#undef ZLK_COEF_PAIR_REAL
#undef ZLK_COEF_PAIR_COMPLEX
    default: return false;
  }
}

namespace coefkind_detail {
// Whether kind k has a row of family f, looked up in a table made once.
struct t_families {
  t_coefkind_family of[ZLK_COEF_NKIND];
  t_coefkind_form form[ZLK_COEF_NKIND];
  t_coefkind_sort sort[ZLK_COEF_NKIND];
  bool machine[ZLK_COEF_NKIND];
  t_eModeNum mode[ZLK_COEF_NKIND];
};
constexpr t_families families() {
  t_families t{};
  for (int k = 0; k < ZLK_COEF_NKIND; ++k) t.of[k] = t_coefkind_family::unused;
  for (const t_coefkind_row& r : zlk_coefkind_rows) {
    t.of[r.kind] = r.family;
    t.form[r.kind] = r.form;
    t.sort[r.kind] = r.sort;
    t.machine[r.kind] = r.machine;
    t.mode[r.kind] = r.mode;
  }
  return t;
}
inline constexpr t_families s_families = families();
constexpr bool in(int k) { return k >= 0 && k < ZLK_COEF_NKIND; }
}  // namespace coefkind_detail

// The numeric univariate polynomial kinds, dense and sparse: the leaves of
// series in the modes POLPV and POLYV.
constexpr bool coefkind_isnumpoly(int k) {
  return coefkind_detail::in(k) && coefkind_detail::s_families.of[k] == t_coefkind_family::numpoly;
}
// The number kinds of the table (not those handed out at start-up).
constexpr bool coefkind_isnumber(int k) {
  return coefkind_detail::in(k) && coefkind_detail::s_families.of[k] == t_coefkind_family::number;
}
constexpr bool coefkind_iscomplexnumber(int k) {
  return coefkind_detail::in(k) && coefkind_detail::s_families.form[k] == t_coefkind_form::cplx;
}
constexpr bool coefkind_isexact(int k) {
  return coefkind_detail::in(k) && coefkind_detail::s_families.sort[k] == t_coefkind_sort::exact;
}
constexpr bool coefkind_isinterval(int k) {
  return coefkind_detail::in(k) && coefkind_detail::s_families.sort[k] == t_coefkind_sort::interval;
}
// A number kind of the table held in machine words and hardware floats.
constexpr bool coefkind_ismachine(int k) { return coefkind_isnumber(k) && coefkind_detail::s_families.machine[k]; }
// The numeric mode whose numbers number kind k is among; NUMDBL for any other kind.
constexpr t_eModeNum coefkind_mode(int k) {
  return coefkind_isnumber(k) ? coefkind_detail::s_families.mode[k] : NUMDBL;
}

namespace coefkind_detail {
struct t_meets {
  signed char of[ZLK_COEF_NKIND][ZLK_COEF_NKIND];
};
constexpr t_meets meets() {
  t_meets t{};
#define ZLK_COEF_MEET(A, B, R) \
  t.of[A][B] = R;                \
  t.of[B][A] = R;
  ZLK_COEF_MEETS(ZLK_COEF_MEET)
#undef ZLK_COEF_MEET
  return t;
}
inline constexpr t_meets s_meets = meets();
struct t_modes {
  eBHTypeCoef kind[NUMINTMOD], blocks[NUMINTMOD];
};
constexpr t_modes modes() {
  t_modes t{};
  for (int m = 0; m < NUMINTMOD; ++m) t.kind[m] = t.blocks[m] = BH_ZERO;
#define ZLK_COEF_MODE(M, K, B) t.kind[M] = K, t.blocks[M] = B;
  ZLK_COEF_MODES(ZLK_COEF_MODE)
#undef ZLK_COEF_MODE
  return t;
}
inline constexpr t_modes s_modes = modes();
}  // namespace coefkind_detail

// The kind that blocks of number kinds a and b meet in (their sums and
// products), symmetric; 0 where they do not meet (coef/kinds.txt says when).
constexpr int coefkind_meet(int a, int b) {
  return coefkind_detail::in(a) && coefkind_detail::in(b) ? coefkind_detail::s_meets.of[a][b] : 0;
}
// The real kind of mode m's new numbers and the real kind of its blocks (the
// exact blocks of NUMRATMP are rationals, its new integers GMP integers); BH_ZERO
// for the modular mode, whose kinds are handed out at start-up.
constexpr eBHTypeCoef coefkind_modekind(t_eModeNum m) {
  return m >= 0 && m < NUMINTMOD ? coefkind_detail::s_modes.kind[m] : BH_ZERO;
}
constexpr eBHTypeCoef coefkind_modeblocks(t_eModeNum m) {
  return m >= 0 && m < NUMINTMOD ? coefkind_detail::s_modes.blocks[m] : BH_ZERO;
}
// The complex kind paired with the real number kind k, BH_ZERO for any other.
constexpr eBHTypeCoef coefkind_complexof(int k) {
  const t_coefkind_row* r = coefkind_row(k);
  return r && r->family == t_coefkind_family::number ? (eBHTypeCoef)r->complex : BH_ZERO;
}
// The highest number of a number kind of the table.
constexpr int coefkind_lastnumber() {
  int last = 0;
  for (const t_coefkind_row& r : zlk_coefkind_rows)
    if (r.family == t_coefkind_family::number) last = r.kind;
  return last;
}
