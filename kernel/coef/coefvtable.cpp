#include "coef/coefvtable.h"
#include <sys/mman.h>
#include <unistd.h>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include "coef/bool_struct.h"
#include "coef/clean.h"
#include "coef/coefvtable_default.h"
#include "coef/coefzero.h"
#include "coef/division.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "coef/coef_startup.h"

// Reserved before any start-up, zero as a static table would be until
// coef_vtable_init fills it. Its cells are functions and literals, and the rows
// of the multiply-accumulate cells come from mappings of their own
// (cellrow_alloc): nothing on the heap is reached only through the table.
t_coef_vtable* const g_zlk_coef_vtable =
    static_cast<t_coef_vtable*>(zlk_maptable(sizeof(t_coef_vtable) * ZLK_COEF_NKIND, "coef_vtable"));
uint64_t g_BHSize[ZLK_COEF_NKIND];
const void* g_BHZero[ZLK_COEF_NKIND];
const void* gc_BHUn[ZLK_COEF_NKIND];
int32_t gc_BHReel[ZLK_COEF_NKIND];
int32_t gc_BHCplx[ZLK_COEF_NKIND];

t_coef_vtable* zlk_coef_getvtable() { return g_zlk_coef_vtable; }

namespace {

// What precedes every row: the cell rows that own it and the row's place
// there; a shared row has no owner.
struct t_cellrow_head {
  const void* owner;
  intptr_t b;
};

std::mutex s_cellrow_mutex;

// Rows are never freed: the table holds them for the life of the process. They
// come from chunks of their own, side by side, so the rows a start-up writes
// take whole pages between them.
void* cellrow_alloc(size_t bytes) {
  constexpr size_t chunk = 256 * 1024;
  static char* s_next = nullptr;
  static size_t s_left = 0;
  static bool s_first = true;
  if (s_left < bytes) {
    // Start-up fills the first chunk and more: its pages come in one call
    // rather than a fault each.
    const int populate = s_first ? MAP_POPULATE : 0;
    s_first = false;
    void* p = mmap(nullptr, chunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
    if (p == MAP_FAILED) zlk_nomemory(chunk, "coef_cellrows");
    s_next = static_cast<char*>(p);
    s_left = chunk;
  }
  void* p = s_next;
  s_next += bytes;
  s_left -= bytes;
  return p;
}

// A new row owned by owner at b, holding the cells of from (null cells when from
// is null). Called with the mutex held.
template <class F>
F* new_cellrow(const void* owner, int b, const F* from) {
  auto* head = static_cast<t_cellrow_head*>(cellrow_alloc(sizeof(t_cellrow_head) + ZLK_COEF_NKIND * sizeof(F)));
  head->owner = owner;
  head->b = b;
  F* row = reinterpret_cast<F*>(head + 1);
  for (int d = 0; d < ZLK_COEF_NKIND; ++d) row[d] = from ? from[d] : nullptr;
  return row;
}

const t_cellrow_head* head_of(const void* row) { return static_cast<const t_cellrow_head*>(row) - 1; }

// The shared row holding f in every cell, one for each value: many records
// give a whole row one cell (a number kind meeting each series kind), and no
// record writes into a shared row.
template <class F>
const F* uniform_row(F f) {
  constexpr int nshared = 64;
  static const F* s_shared[nshared];
  static int s_nshared = 0;
  std::lock_guard<std::mutex> lock(s_cellrow_mutex);
  for (int i = 0; i < s_nshared; ++i)
    if (s_shared[i][0] == f) return s_shared[i];
  F* fresh = new_cellrow<F>(nullptr, 0, static_cast<const F*>(nullptr));
  for (int d = 0; d < ZLK_COEF_NKIND; ++d) fresh[d] = f;
  if (s_nshared < nshared) s_shared[s_nshared++] = fresh;
  return fresh;
}

}  // namespace

template <class F>
F* t_coef_cellrows<F>::own(int b) {
  // The slot is read through a compare-exchange, which touches it as a write:
  // the record's page is copied for it at once, without the read fault that
  // would also map the record's unwritten pages around it.
  const F* row = nullptr;
  __atomic_compare_exchange_n(&m_rows[b], &row, row, false, __ATOMIC_RELAXED, __ATOMIC_RELAXED);
  if (row && head_of(row)->owner == this && head_of(row)->b == b) return const_cast<F*>(row);
  std::lock_guard<std::mutex> lock(s_cellrow_mutex);
  F* mine = new_cellrow<F>(this, b, row);
  m_rows[b] = mine;
  return mine;
}

template <class F>
void t_coef_cellrows<F>::setrow(int b, F f) {
  m_rows[b] = uniform_row(f);
}

template <class F>
void t_coef_cellrows<F>::fill(F f) {
  const F* row = uniform_row(f);
  for (auto& r : m_rows) r = row;
}

template <class F>
void t_coef_cellrows<F>::share() {
  std::lock_guard<std::mutex> lock(s_cellrow_mutex);
  for (const F* row : m_rows)
    if (row && head_of(row)->owner == this) const_cast<t_cellrow_head*>(head_of(row))->owner = nullptr;
}

template class t_coef_cellrows<t_coef_fmacctrmon_cell>;
template class t_coef_cellrows<t_coef_fmacctr_cell>;
template class t_coef_cellrows<t_coef_fmaccnotr_cell>;

// Store v into every cell of an array of any rank.
template <class F, class V>
static void fill(F& f, V v) {
  f = v;
}
template <class F, size_t N, class V>
static void fill(F (&a)[N], V v) {
  for (auto& x : a) fill(x, v);
}
#define fill1 fill
#define fill2 fill

static void coef_vtable_init_defaultcells(t_coef_vtable& r);

void coef_vtable_init_default(t_coef_vtable& r) {
  r.name = "";
  r.int2coef = coefvtable_default_int2coef;
  r.ll2coef = coefvtable_default_ll2coef;
  r.zint2coef = coefvtable_default_zint2coef;
  r.dbl2coef = coefvtable_default_dbl2coef;
  r.pi2coef = coefvtable_default_pi2coef;
  r.numden2coef = coefvtable_default_numden2coef;
  r.numdencplx2coef = coefvtable_default_numdencplx2coef;
  r.strentierlong2coef = coefvtable_default_strentierlong2coef;
  r.strreal2coef = coefvtable_default_strreal2coef;
  r.coef2str = coefvtable_default_coef2str;
  r.coef2strfmt = coefvtable_default_coef2strfmt;
  r.coef2ll = coefvtable_default_coef2ll;
  r.coef2dbl = coefvtable_default_coef2dbl;
  r.coef2zdbl = coefvtable_default_coef2zdbl;
  fill1(r.convertmodenum, coefvtable_default_convertmodenum);
  fill1(r.convertmodenumcopy, coefvtable_default_convertmodenumcopy);
  r.pleintocreu = coefvtable_default_copycoef;
  r.creutoplein = coefvtable_default_copycoef;
  r.float2rat = coefvtable_default_float2rat;
  r.copycoef = coefvtable_default_copycoef;
  r.deletecoef = coefvtable_default_deletecoef;
  r.aff_fact_coef = coefvtable_default_aff_fact_coef;
  r.sortie_dist = coefvtable_default_sortie_dist;
  fill1(r.add, coefvtable_default_operatorcctx2<1>);
  fill1(r.mulnotr, coefvtable_default_operatorcctx2<0>);
  fill1(r.multr, coefvtable_default_multr);
  fill1(r.multrmon, coefvtable_default_multrmon);
  r.fmacctrmon.fill(fmacctrmon_default);
  r.fmacctr.fill(fmacctr_default);
  r.fmaccnotr.fill(fmaccnotr_default);
  r.power_ui = coefvtable_default_power_ui;
  fill1(r.power_real, coefvtable_default_power_real);
  fill1(r.division, coefvtable_default_division);
  r.prepare_division = coefvtable_default_prepare_division;
  fill1(r.division_euclid, coefvtable_default_division_euclid);
  fill1(r.division_exact, coefvtable_default_division_exact);
  fill1(r.resultant_univariate_samevar, coefvtable_default_resultant_univariate_samevar);
  r.ord = coefvtable_default_ord;
  r.substvar = coefvtable_default_substvar;
  r.substser = coefvtable_default_substser;
  r.substser_same = coefvtable_default_substser_same;
  r.substpowser = coefvtable_default_substpowser;
  r.conj = coefvtable_default_conj;
  r.abs = coefvtable_default_abs;
  r.real = coefvtable_default_real;
  r.imag = coefvtable_default_imag;
  r.erf = coefvtable_default_stdfunc;
  r.erfc = coefvtable_default_stdfunc;
  r.sign = coefvtable_default_stdfunc;
  r.cos = coefvtable_default_stdfunc;
  r.sin = coefvtable_default_stdfunc;
  r.tan = coefvtable_default_stdfunc;
  r.acos = coefvtable_default_stdfunc;
  r.asin = coefvtable_default_stdfunc;
  r.atan = coefvtable_default_stdfunc;
  r.cosh = coefvtable_default_stdfunc;
  r.sinh = coefvtable_default_stdfunc;
  r.tanh = coefvtable_default_stdfunc;
  r.acosh = coefvtable_default_stdfunc;
  r.asinh = coefvtable_default_stdfunc;
  r.atanh = coefvtable_default_stdfunc;
  r.exp = coefvtable_default_stdfunc;
  r.log = coefvtable_default_stdfunc;
  r.log10 = coefvtable_default_stdfunc;
  r.arg = coefvtable_default_stdfunc;
  r.sqrt = coefvtable_default_stdfunc;
  r.nint = coefvtable_default_nint;
  r.pent = coefvtable_pent;
  r.inf = coefvtable_default_inf;
  r.sup = coefvtable_default_sup;
  fill1(r.mod, coefvtable_default_operator2);
  r.factorize = coefvtable_default_factorize;
  fill1(r.gcd, coefvtable_default_gcd);
  fill1(r.gcdext, coefvtable_default_gcdext);
  fill1(r.divgcd, coefvtable_default_divgcd);
  fill1(r.atan2, coefvtable_default_atan2);
  r.gcd_allcoef = coefvtable_default_gcd_allcoef;
  r.save = coefvtable_default_save;
  r.load = coefvtable_default_load;
  r.loadbuf = coefvtable_default_loadbuf;
  r.reverse = coefvtable_default_reverse;
  r.puisminmax = coefvtable_default_puisminmax;
  r.puismaxtotal = coefvtable_default_puismaxtotal;
  r.roots_interval_coef = coefvtable_default_roots_interval_coef;
  r.roots_num_coef = coefvtable_default_roots_num_coef;
  fill1(r.cmplt, coefvtable_default_cmp);
  fill1(r.cmple, coefvtable_default_cmp);
  fill1(r.cmpeq, coefvtable_default_cmp);
  fill1(r.cmpge, coefvtable_default_cmp);
  fill1(r.cmpgt, coefvtable_default_cmp);
  r.cmp_egal_1 = coefvtable_default_cmp_egal_1;
  r.egal = r.egal_other = egal_t_coef_cell;
  r.heldzero = coef_heldzero_value;
  r.egal_1 = egal_t_coef_one;
  r.realvalue = coef_realvalue_none;
  r.cmp_egal_neg1 = coefvtable_default_cmp_egal_neg1;
  r.isentierlong = coefvtable_default_isentierlong;
  r.iscoefentier = coefvtable_default_iscoefentier;
  r.coef2entier = coefvtable_default_coef2entier;
  r.isreal = coefvtable_default_isreal;
  r.iscplx = coefvtable_default_iscplx;
  r.isrealorcplx = coefvtable_default_isrealorcplx;
  r.isrational = coefvtable_default_isrational;
  r.getnumer = coefvtable_default_getnumer;
  r.getdenom = coefvtable_default_getdenom;
  r.foreach_cmtabanstat = coefvtable_default_foreach_cmtabanstat;
  r.containcplx = coefvtable_default_containcplx;
  r.getring = coefvtable_default_getring;
  r.foreach_cmtaban_root = coefvtable_default_foreach_cmtaban_root;
  r.foreach_cmtaban = coefvtable_default_foreach_cmtaban;
  r.MLConcept_write = coefvtable_default_MLConcept_write;
  r.fortran_write = coefvtable_default_fortran_write;
  r.c_write = coefvtable_default_c_write;
  r.angmul = angmul_an_error;
  r.cherchecoef_ang = cherchecoef_ang_error;
  r.clean_rateps = coefvtable_default_clean_rateps;
  r.clean_eps = coefvtable_default_clean_eps;
  r.clean_rat = clean_coef_rat_default;
  r.saveF = coefvtable_default_saveF;
  r.loadF = coefvtable_default_loadF;
  r.print_bycos = coefvtable_default_print_bycos;
  r.ajtrcstan = coefvtable_default_ajtrcstan;
  r.ajtrcst = coefvtable_default_ajtrcst;
  r.sptrcstan = coefvtable_default_sptrcstan;
  r.chgcoef = coefvtable_default_chgcoef;
  r.chgcoefinv = coefvtable_default_chgcoefinv;
  r.creedescript = coefvtable_default_creedescript;
  r.der_partielle_varang = coefvtable_default_der_partielle_varang;
  r.der_partielle = coefvtable_default_der_partielle;
  r.der_partielle_rec = coefvtable_default_der_partielle_rec;
  r.der_partielle_varserie = coefvtable_default_der_partielle_varserie;
  r.integcoef_explivar = coefvtable_default_integcoef_explivar;
  r.splitser = coefvtable_default_splitser;
  r.integ_varang = coefvtable_default_integ_varang;
  r.tex_out = coefvtable_default_tex_out;
  r.export_openmath = coefvtable_default_export_openmath;
  r.export_msgfmt = coefvtable_default_export_msgfmt;
  r.export_coef = coefvtable_default_export_coef;
  r.evalnum_coef2num = coefvtable_default_evalnum_coef2num;
  r.evalcoef_num = coefvtable_default_evalcoef_num;
  r.cherchecoef_ext = coefvtable_default_cherchecoef_ext;
  r.cherchecoeflien_ext = coefvtable_default_cherchecoeflien_ext;
  r.cherchecoeflien_ext2_ser = coefvtable_default_cherchecoeflien_ext2_ser;
  r.cherchecoeflien_ext2_varser = coefvtable_default_cherchecoeflien_ext2_ser;
  r.ordvar = coefvtable_default_ordvar;
  r.leadingterm_setcoefexpo = coefvtable_default_leadingterm_setcoefexpo;
  r.pseudo_div_rec = coefvtable_default_pseudo_div_rec;
  r.crecoef = coefvtable_default_crecoef;
  r.modulo_coefnum = coefvtable_default_modulo_coefnum;
  r.norm_infinity = coefvtable_default_norm_infinity;
  r.Pmultrmon_count = coefvtable_default_Pmultrmon_count;
  r.substser_tabvar = coefvtable_default_substser_tabvar;
  r.sincoslin_getdeg01 = coefvtable_default_sincoslin_getdeg01;
  r.modeconvert = coefvtable_default_modeconvert;
  r.countcoef = coefvtable_default_countcoef;
  r.poleval_init = coefvtable_default_poleval_init;
  r.poleval_fill = coefvtable_default_poleval_fill;
  r.ppcm_denominateur = coefvtable_default_ppcm_denominateur;
  r.memcalloc = coefvtable_default_memcalloc;
  r.memfree = coefvtable_default_memfree;
  fill1(r.Hcoef_modenum_convertcopy, coefvtable_default_Hcoef_modenum_convertcopy);
  r.Hcoef_setall_1 = coefvtable_default_Hcoef_setall_1;
  fill1(r.Hcoef_mul_cst, coefvtable_default_Hcoef_mul_cst);
  fill1(r.Hcoef_mul_cst_indice, coefvtable_default_Hcoef_mul_cst_indice);
  fill1(r.Hcoef_add_cst_indice, coefvtable_default_Hcoef_add_cst_indice);
  fill1(r.Hcoef_affectcoef, coefvtable_default_Hcoef_affectcoef);
  fill1(r.Hcoef_affect_indice, coefvtable_default_Hcoef_affect_indice);
  r.Hcoef_affect0 = coefvtable_default_Hcoef_affect0;
  r.Hcoef_affect1 = coefvtable_default_Hcoef_affect1;
  r.Hcoef_modenum_descript = coefvtable_default_Hcoef_modenum_descript;
  r.Hcoef_extract = coefvtable_default_Hcoef_extract;
  r.Hcoef_extractcopy = coefvtable_default_Hcoef_extractcopy;
  r.Hcoef_copydata = coefvtable_default_Hcoef_copydata;
  fill1(r.Hcoef_getaddtype, coefvtable_default_Hcoef_getmultype);
  fill1(r.Hcoef_getmultype, coefvtable_default_Hcoef_getmultype);
  fill1(r.Hcoef_mul_nc_indice, coefvtable_default_Hcoef_mul_nc_indice);
  fill1(r.Hcoef_mul_int_indice, coefvtable_default_Hcoef_mul_int_indice);
  fill1(r.Hcoef_div_int_indice, coefvtable_default_Hcoef_div_int_indice);
  fill1(r.Hcoef_add_indice, coefvtable_default_Hcoef_add_indice);
  fill2(r.Hcoef_add_compactsame, coefvtable_default_Hcoef_add_compactsame);
  fill2(r.Hcoef_add_compactnc, coefvtable_default_Hcoef_add_compactnc);
  r.Hcoef_count = coefvtable_default_Hcoef_count;
  r.Hcoef_stat = coefvtable_default_Hcoef_stat;
  r.Hcoef_supzero_an = coefvtable_default_Hcoef_supzero_an;
  fill1(r.Hcoef_cmp_egal, coefvtable_default_Hcoef_cmp_egal);
  r.Hcoef_cmp_egal0_indice = coefvtable_default_Hcoef_cmp_egal0_indice;
  fill2(r.Hcoef_conj, coefvtable_default_Hcoef_conj);
  r.Hcoef_conj_coef = coefvtable_default_Hcoef_conj_coef;
  r.Hcoef_conjswap = coefvtable_default_Hcoef_conjswap;
  r.Hcoef_conj_ui = coefvtable_default_Hcoef_conj_ui;
  fill1(r.Hcoef_convert, coefvtable_default_Hcoef_convert);
  r.Hcoef_sort_indice = coefvtable_default_Hcoef_sort_indice;
  r.Hcoef_sort_shortindice = coefvtable_default_Hcoef_sort_shortindice;
  r.Hcoef_imax = coefvtable_default_Hcoef_imax;
  r.Hcoef_saveHcoef_num = coefvtable_default_Hcoef_saveHcoef_num;
  r.Hcoef_loadHcoef_num = coefvtable_default_Hcoef_loadHcoef_num;
  fill2(r.Hcoef_Min_Max_Polynome, coefvtable_default_Hcoef_Min_Max_Polynome);
  r.Hcoef_compress = coefvtable_default_Hcoef_compress;
  r.Hcoef_uncompress = coefvtable_default_Hcoef_uncompress;
  fill2(r.Hcoef_HmultrmonterC, coefvtable_default_Hcoef_HmultrmonterC);
  fill2(r.Hcoef_deriv, coefvtable_default_Hcoef_deriv);
  fill2(r.Hcoef_integ, coefvtable_default_Hcoef_integ);
  fill2(r.Hcoef_integ_varang, coefvtable_default_Hcoef_integ_varang);
  r.Hcoef_derdep = coefvtable_default_Hcoef_derdep;
  fill2(r.Hcoef_evalcoef_vecnum_bhan, coefvtable_default_Hcoef_evalcoef_vecnum_bhan);
  fill2(r.Hcoef_angmul, coefvtable_default_Hcoef_angmul);
  fill1(r.Hcoef_FastEvalcalculmonome, coefvtable_default_Hcoef_FastEvalcalculmonome);
  r.Hcoef_ppcm_denominateur = coefvtable_default_Hcoef_ppcm_denominateur;
  fill2(r.Hcoef_cherchecoef_ang, coefvtable_default_Hcoef_cherchecoef_ang);
  fill2(r.Hcoef_cherchecoef_ang_dal, coefvtable_default_Hcoef_cherchecoef_ang_dal);
  fill2(r.Hcoef_cherchecoeflien_ang, coefvtable_default_Hcoef_cherchecoeflien_ang);
  fill2(r.Hcoef_cherchecoef_ext, coefvtable_default_Hcoef_cherchecoef_ext);
  fill2(r.Hcoef_cherchecoeflien_ext, coefvtable_default_Hcoef_cherchecoeflien_ext);
  fill2(r.Hcoef_evalcoef_num, coefvtable_default_Hcoef_evalcoef_num);
  fill2(r.Hcoef_Hbcderdep, coefvtable_default_Hcoef_Hbcderdep);
  fill2(r.Hcoef_Hsplitser, coefvtable_default_Hcoef_Hsplitser);
  fill2(r.Hcoef_export, coefvtable_default_Hcoef_export);
  fill2(r.Hcoef_saveF, coefvtable_default_Hcoef_saveF);
  fill2(r.Hcoef_2modes, coefvtable_default_Hcoef_2modes);
  r.idflag = IDF_SERIE;
  r.fftflag = 0;
  coef_vtable_init_defaultcells(r);
}

namespace {

// Written by the registrations at start-up: constant-initialised
// storage, so no registration can run before it exists.
constexpr int s_maxkindcells = 128;
t_coef_kindcells s_kindcells[s_maxkindcells];
int s_nkindcells = 0;

// Kinds whose records coef_vtable_init fills row by row; every other record only
// receives the operand cells below, the same in each.
bool has_own_rows(int k) {
  for (int i = 0; i < s_nkindcells; ++i)
    if (s_kindcells[i].kind == k && s_kindcells[i].row) return true;
  return false;
}

// The cells that coef_vtable_init gives every record as an operand of the
// registered kinds.
void operand_cells(t_coef_vtable& r) {
  for (int i = 0; i < s_nkindcells; ++i)
    if (s_kindcells[i].column) s_kindcells[i].column(r);
  // The zero kind's answers as a right operand (its own record is written when
  // it registers).
  r.division[0] = coef_div_zero;
  r.division_euclid[0] = zero_division_euclid_zero;
  r.gcd[0] = zero_gcd_zero_coef;
  r.gcdext[0] = zero_gcdext_zero_coef;
  r.fmaccnotr.setrow(0, fmacc_coefzero);
  r.fmacctr.setrow(0, fmacctr_coefzero);
}

bool s_shareddefaults = false;

// Every record becomes a private (copy-on-write) mapping of one default record:
// the 128 records cost the pages that kinds actually write, not the whole
// table. False when that cannot be set up, before any record was touched.
bool map_default_records() {
  return zlk_maprecords(
      g_zlk_coef_vtable, sizeof(t_coef_vtable), ZLK_COEF_NKIND,
      [](void* image, void*) {
        auto* dflt = static_cast<t_coef_vtable*>(image);
        coef_vtable_init_default(*dflt);
        operand_cells(*dflt);
        dflt->fmacctrmon.share();
        dflt->fmacctr.share();
        dflt->fmaccnotr.share();
      },
      nullptr);
}

}  // namespace

namespace {
int s_numberkinds[ZLK_COEF_NKIND];
int s_nnumberkinds = 0;
}  // namespace

void coef_vtable_setnumberkind(int a) {
  coef_kindrec(a).idflag = IDF_CONSTANTE;
  for (int i = 0; i < s_nnumberkinds; ++i)
    if (s_numberkinds[i] == a) return;
  s_numberkinds[s_nnumberkinds++] = a;
}

int coef_vtable_numberkinds(const int** kinds) {
  *kinds = s_numberkinds;
  return s_nnumberkinds;
}

void coef_vtable_register_kindcells(const t_coef_kindcells& cells) {
  // Only the kernel's own layers register, a fixed handful of them; a layer
  // without a kind has no record of its own to write.
  if (s_nkindcells == s_maxkindcells) abort();
  if (cells.kind == ZLK_COEF_NOKIND && (cells.own || cells.row || cells.column)) abort();
  s_kindcells[s_nkindcells++] = cells;
}

void coef_vtable_meetnumber(int a, int k, const t_coef_numbermeet& m) {
  t_coef_vtable& num = coef_kindrec(a);
  t_coef_vtable& other = coef_kindrec(k);
  auto set = [&](auto& numrow, auto& otherrow, const auto& p) {
    if (p.numfirst) numrow[k] = p.numfirst;
    if (p.kindfirst) otherrow[a] = p.kindfirst;
  };
  set(num.add, other.add, m.add);
  set(num.mulnotr, other.mulnotr, m.mulnotr);
  set(num.multr, other.multr, m.multr);
  set(num.multrmon, other.multrmon, m.multrmon);
  set(num.division, other.division, m.division);
  set(num.division_euclid, other.division_euclid, m.division_euclid);
  // the multiply-accumulate cells for every destination kind
  auto setrows = [&](auto& numcells, auto& othercells, const auto& p) {
    if (p.numfirst) numcells.setrow(k, p.numfirst);
    if (p.kindfirst) othercells.setrow(a, p.kindfirst);
  };
  setrows(num.fmaccnotr, other.fmaccnotr, m.fmaccnotr);
  setrows(num.fmacctr, other.fmacctr, m.fmacctr);
  setrows(num.fmacctrmon, other.fmacctrmon, m.fmacctrmon);
}

void coef_vtable_init_numbercells(int a, t_coefnum_nature n) {
  for (int i = 0; i < s_nkindcells; ++i)
    if (s_kindcells[i].number) s_kindcells[i].number(a, n);
}

void coef_vtable_init_numberpair(int a, int b) {
  for (int i = 0; i < s_nkindcells; ++i)
    if (s_kindcells[i].pair) s_kindcells[i].pair(a, b);
}

void coef_vtable_init_owncells(int kind) {
  for (int i = 0; i < s_nkindcells; ++i)
    if (s_kindcells[i].kind == kind && s_kindcells[i].own) s_kindcells[i].own(g_zlk_coef_vtable[kind]);
}

void coef_vtable_init() {
  // Mapped records already hold the operand cells: only the records with rows of
  // their own are written (a write copies the page it falls in, nothing more).
  s_nnumberkinds = 0;  // every record starts over as a series kind
  const bool mapped = map_default_records();
  s_shareddefaults = mapped;
  if (!mapped)
    for (int k = 0; k < ZLK_COEF_NKIND; ++k) coef_vtable_init_default(g_zlk_coef_vtable[k]);
  t_coef_vtable* t = g_zlk_coef_vtable;
  // Every kind of the table of kinds writes the whole head of its record (the
  // single entries and the cells by second operand before gcd) at start-up:
  // its copied pages in one call rather than a fault each.
  // A number kind writes on, through its cells by second operand and the
  // block cells of each number kind of the table (Hcoef_HmultrmonterC's rows
  // up to the last of them): some nine pages more, in the same call.
  if (mapped) {
    constexpr size_t head = offsetof(t_coef_vtable, gcd) / 4096 * 4096;
    int lastnumber = 0;
    for (const t_coefkind_row& r : zlk_coefkind_rows)
      if (r.family == t_coefkind_family::number && r.kind > lastnumber) lastnumber = r.kind;
    const size_t numberhead =
        offsetof(t_coef_vtable, Hcoef_HmultrmonterC) + sizeof t->Hcoef_HmultrmonterC[0] * size_t(lastnumber + 1);
    for (const t_coefkind_row& r : zlk_coefkind_rows)
      if (r.family != t_coefkind_family::unused)
        zlk_populate(&t[r.kind], r.family == t_coefkind_family::number ? numberhead : head);
  }
  for (int k = 1; k < ZLK_COEF_NKIND; ++k) coef_vtable_init_owncells(k);
  // Kind by kind, each registered kind's row cell then its column cell: where
  // two registered kinds meet, the cell written last is the lower kind's.
  for (int k = 0; k < ZLK_COEF_NKIND; ++k) {
    const bool column = !mapped || has_own_rows(k);
    for (int i = 0; i < s_nkindcells; ++i) {
      const t_coef_kindcells& c = s_kindcells[i];
      if (c.row) c.row(t[c.kind], k);
      if (c.column && column) c.column(t[k]);
    }
  }
}

bool coef_vtable_shareddefaults() { return s_shareddefaults; }

namespace {
// One slot per kind the kernel can hold.
void (*s_kindinits[ZLK_COEF_NKIND])(t_cctx*) = {};
int s_nkindinits = 0;
}  // namespace

void coef_register_kindinit(void (*init)(t_cctx* cctx)) {
  if (s_nkindinits == ZLK_COEF_NKIND) abort();
  s_kindinits[s_nkindinits++] = init;
}

void coef_vtable_initkinds(t_cctx* cctx) {
  for (int i = 0; i < s_nkindinits; ++i) s_kindinits[i](cctx);
}

static void coef_vtable_init_defaultcells(t_coef_vtable& r) {
  for (int i = 0; i < s_nkindcells; ++i)
    if (s_kindcells[i].defaults) s_kindcells[i].defaults(r);
}

bool zlk_coefnum_register(uint64_t size, signed char& flag, eBHTypeCoef& kind) {
  static int s_last = 63;
  // The table has 128 records: refuse rather than write past it.
  if (s_last >= ZLK_COEF_NKIND - 1) return false;
  ++s_last;
  flag = (signed char)s_last;
  kind = (eBHTypeCoef)s_last;
  g_BHSize[s_last] = size;
  return true;
}

bool coef_kind_isbuilt(int kind) {
  return kind >= 0 && kind < ZLK_COEF_NKIND && g_zlk_coef_vtable[kind].copycoef != coefvtable_default_copycoef;
}

static const char* kindname(int k) { return (k < 0 || k >= ZLK_COEF_NKIND) ? "invalid" : g_zlk_coef_vtable[k].name; }
const char* coefvtable_default_getflagname(coef const* c) { return kindname(c->flag); }

const char* coef_kindword(int k) {
  const t_coefkind_row* r = coefkind_row(k);
  if (!r) return zlk_getmsginfo(k >= 0 && k < ZLK_COEF_NKIND ? 266 : 257);
  switch (r->family) {
    case t_coefkind_family::number:
      if (r->sort == t_coefkind_sort::interval) return zlk_getmsginfo(r->form == t_coefkind_form::cplx ? 260 : 259);
      return zlk_getmsginfo(r->form == t_coefkind_form::cplx ? 258 : 241);
    case t_coefkind_family::series: return zlk_getmsginfo(240);
    case t_coefkind_family::blocks:
      return zlk_getmsginfo(k == BH_FOURIER ? 263 : k == BH_HDAL ? 262 : 261);
    case t_coefkind_family::zero: return zlk_getmsginfo(241);  // the number 0
    case t_coefkind_family::numpoly: return zlk_getmsginfo(264);
    case t_coefkind_family::residuepoly: return zlk_getmsginfo(265);
    default: return zlk_getmsginfo(257);
  }
}
const char* coefvtable_default_getflagname(Hcoef const* h) { return kindname(h->kind); }

namespace {
// A kind whose record still holds the default entry builds no monomial yet.
coef monomial(char kind, t_variable* v, int degree) {
  const t_coef_vtable& k = coef_kindrec(kind);
  if (k.crecoef == coefvtable_default_crecoef) return coef_zero();
  return k.crecoef(kind, v, degree);
}

}  // namespace

void coefvtable_register() {
  zlk_register_coef_idflag(coef_idflag);
  zlk_register_coef_monomial(monomial);
  zlk_register_coef_variables([](t_cctx* ctx, coef* c, list_variable** vars, list_variable** angles, int32_t* n) {
    coef_rec(*c).creedescript(ctx, c, vars, angles, n, 0);
  });
}
