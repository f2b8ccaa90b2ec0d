#include "blocks/registers/hcoef_register.h"
#include <utility>
#include "blocks/registers/registers.h"
#include "blocks/cells/hcoef_addcompact.h"
#include "blocks/cells/hcoef_calculus.h"
#include "blocks/cells/hcoef_compact.h"
#include "blocks/cells/hcoef_conjkernels.h"
#include "blocks/registers/hcoef_cplxregister.h"
#include "blocks/core/hcoef_elemkernels.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/cells/hcoef_minmax.h"
#include "blocks/cells/hcoef_modenum.h"
#include "blocks/cells/hcoef_multrmon.h"
#include "blocks/cells/hcoef_queries.h"
#include "blocks/forms/hcoef_records.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/cells/hcoef_varang.h"
#include "blocks/cells/hcoef_walk.h"
#include "output/serfile.h"

namespace {

// The families a real or complex kind registers alike, on its element type E
// (real: its real partner, itself for a real kind).
template <class E, bool Complex>
void element_cells(int kind, int real) {
  t_coef_vtable& r = coef_kindrec(kind);
  hcoef_storage_numbercells(kind);
  hcoef_compact_numbercells(kind);
  hcoef_elemkernels_numbercells(kind);
  hcoef_addcompact_numbercells(kind);
  hcoef_modenum_numbercells(kind, real);
  hcoef_records_numbercells(kind);
  r.Hcoef_extractcopy = zlk_Hcoef_extractcopy_reel<E>;
  hcoef_query_cells<E, Complex>(r, kind);
  hcoef_walk_cells(r);
  // range sums, compacted sums into dense blocks, assignments, products by
  // constants and the block products of kinds 2, 3, 7, 9, 10, 20 and 21
  hcoef_cplxkernels_numbercells(kind);
  // Still to come with their kernels: conjugation, evaluation, extraction by
  // exponents or angles, and the Fourier-block degree bounds.
}

}  // namespace

template <class E, class V>
void zlk_Hcoef_init_overload_reel(int kind) {
  element_cells<E, false>(kind, kind);
  hcoef_multrmon_cells<E, V>(coef_kindrec(kind), kind);
}

namespace {

// The same families on a complex kind C whose real partner is R, constants of
// both kinds; for the pairs 3/2, 10/9 and 21/20 also zlk_Hcoef_init_overload_cplx.
template <int C, int R>
void hcoef_register_complex() {
  typedef t_hcoef_elem<C> E;
  element_cells<E, true>(C, R);
  hcoef_multrmon_cells<E, t_hcoef_cst<C>>(coef_kindrec(C), C);
  hcoef_multrmon_cells<E, t_hcoef_cst<R>>(coef_kindrec(C), R);
}

template <int K>
void real() {
  zlk_Hcoef_init_overload_reel<t_hcoef_elem<K>, t_hcoef_cst<K>>(K);
}

typedef eBHTypeCoef (*t_resultfn)(eBHTypeCoef, eBHTypeCoef);
template <int... N>
t_resultfn resultfn(int k, std::integer_sequence<int, N...>) {
  static constexpr t_resultfn fns[] = {zlk_Hcoef_getmultype_Hcoef<N>...};
  return fns[k];
}

// The kind of a sum or product of blocks of kinds a and b, as the table of
// kinds gives it.
void resultcells(int a) {
  t_coef_vtable& r = coef_kindrec(a);
  for (int b = 0; b < ZLK_COEF_NKIND; ++b)
    if (const int k = coefkind_meet(a, b))
      r.Hcoef_getaddtype[b] = r.Hcoef_getmultype[b] =
          resultfn(k, std::make_integer_sequence<int, coefkind_lastnumber() + 1>{});
}

void register_number(int a, t_coefnum_nature) {
  if (!coefkind_numberpair(
          a, []<int K, int Z>() { real<K>(); }, []<int Z, int K>() { hcoef_register_complex<Z, K>(); }))
    return;
  // derivation and integration in a homogeneous variable, after the kind's
  // other cells (a GMP integer block integrates through its conversion cell)
  hcoef_calculus_numbercells(a);
  hcoef_varang_numbercells(a);
  hcoef_conj_numbercells(a);
  hcoef_minmax_numbercells(a);
  resultcells(a);
}

// Residues have no formatted form: the block's save fails as a residue's does.
int residue_saveF(Hcoef*, t_homogtabexp_base const*, int, t_variable**, int, int*, FILE*) { return 0; }

}  // namespace

template <class T>
void hcoef_register_residue(t_coef_vtable& r, int kind) {
  hcoef_query_residuecells<T>(r, kind);
  r.Hcoef_extract = zlk_Hcoef_extractcopy_reel<T*>;  // a residue owns nothing: its copy is its view
  r.Hcoef_extractcopy = zlk_Hcoef_extractcopy_reel<T*>;
  hcoef_walk_cells(r);
  for (auto& row : r.Hcoef_saveF)
    for (auto& cell : row) cell = residue_saveF;
  hcoef_conj_residuecells<T>(r);
  r.Hcoef_stat = stat_hcoef;
}
template void hcoef_register_residue<unsigned char>(t_coef_vtable&, int);
template void hcoef_register_residue<unsigned short>(t_coef_vtable&, int);
template void hcoef_register_residue<unsigned int>(t_coef_vtable&, int);

void hcoef_register() {
  coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .number = register_number});
  serfile_setblocks({homog_savecoef, homog_loadcoef});
  serfile_setfourier({cf_savecoef, cf_loadcoef});
}
