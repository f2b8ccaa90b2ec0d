// Default entries of the coefficient operation table: what a call does on a
// kind that does not implement the operation.
#pragma once
#include "coef/coefvtable.h"

// Run-time error of an order or equality test between two kinds that cannot be
// compared (a script can reach these pairs).
inline constexpr int ZLK_ERR_COEF_CMP = 691;

// Because op is a template argument, each value gives a separate function with the same parameter
// list, so a table entry can name one, such as coefvtable_default_operatorcctx2<3>, with no extra
// run-time parameter. This is a declaration only: each op that is used needs an instantiation to
// link against.
template <int op>
coef coefvtable_default_operatorcctx2(t_cctx*, coef*, int, coef*, int, int);
// The first Hcoef* is the only data operand that is not const, and nothing is returned, so a
// result can only travel back through it. The exponent table, the coefficient and both index
// arrays are read only here.
void coefvtable_default_Hcoef_HmultrmonterC(t_cctx*, Hcoef*, t_homogtabexp_base const*, coef const*, int const*, int,
                                            unsigned int const*);
coef coefvtable_default_stdfunc(t_cctx*, coef*, int);
coef coefvtable_default_abs(t_cctx*, coef*, int);
coef coefvtable_default_nint(t_cctx*, coef*, int);
// Has the same signature as the stdfunc, abs and nint defaults, so it fits the same type of entry
// although its name lacks the "default" part. A search on the common prefix alone does not find
// it.
coef coefvtable_pent(t_cctx*, coef*, int);
// Unlike abs and nint, inf and sup receive no t_cctx*. Their function type therefore differs, and
// an entry of one form cannot be put in a slot of the other.
coef coefvtable_default_inf(coef*, int);
coef coefvtable_default_sup(coef*, int);
// Both lists come back through references to pointers, so the caller must pass two real
// t_idcommon* variables; nullptr or a temporary does not bind.
void coefvtable_default_factorize(t_cctx*, coef const*, t_idcommon*&, t_idcommon*&);
int coefvtable_default_roots_interval_coef(t_cctx*, coef const*, bool, t_idcommon*&, double);
// The bool and the int stand side by side and convert to each other silently: passing (5, true)
// instead of (true, 5) still compiles and arrives as true and 1.
int coefvtable_default_roots_num_coef(t_cctx*, coef const*, bool, int, t_idcommon*&, t_idcommon*&, t_idcommon*&);
bool coefvtable_default_isentierlong(coef const*);
// Returns an int and takes the context, while isentierlong returns a bool without one. A
// comparison with true would match only the value 1, so test the result against zero or a definite
// number.
int coefvtable_default_iscoefentier(t_cctx*, coef const*);
// int64_t and the long long of coef2ll have the same width but may be distinct types (int64_t is
// long on 64-bit Linux). The two function types then differ, and one entry cannot stand in for the
// other without a wrapper.
int64_t coefvtable_default_coef2entier(coef const*);
bool coefvtable_default_isreal(coef const*);
bool coefvtable_default_iscplx(coef const*);
bool coefvtable_default_isrealorcplx(coef const*);
bool coefvtable_default_isrational(coef const*);
int coefvtable_default_cmp_egal_1(coef const*);
int coefvtable_default_cmp_egal_neg1(coef const*);
int coefvtable_default_cmp(coef const*, coef const*);
// The four coef& parameters are all writable, so each needs a variable of the caller, and the
// caller cannot count on any of them keeping its value across the call.
int coefvtable_default_prepare_division(t_cctx*, coef&, coef&, coef&, int, coef&, int);
// The middle int is a reference, so it can carry a value back and must be a variable; the last one
// is a plain input.
void coefvtable_default_modeconvert(coef*, int&, int);
void coefvtable_default_chgcoef(coef*);
void coefvtable_default_chgcoefinv(coef*, t_variable**);
coef coefvtable_default_ordvar(t_cctx*, coef*, int, int, int, bool);
// Works in place as far as the signature allows: the second operand is const and nothing is
// returned, so the first coef is the only place for the result. The division entries further down
// return a new coef instead.
void coefvtable_default_division_exact(t_cctx*, coef*, coef const*);
coef coefvtable_default_sptrcstan(t_cctx*, coef*);
coef coefvtable_default_getnumer(coef const*);
coef coefvtable_default_getdenom(coef const*);
// The bounds come back through the two int references and the bool is separate from them. The
// signature does not promise that they are written when the result is false, so give them a value
// before the call.
bool coefvtable_default_puisminmax(t_cctx*, coef const*, t_variable const*, int&, int&);
void coefvtable_default_puismaxtotal(t_cctx*, coef const*, int, int&);
// The first coef is passed by plain pointer, but the two coef*& and the t_variable*& let the call
// redirect the caller's own pointers. Keep a copy of any pointer still needed afterwards.
void coefvtable_default_sincoslin_getdeg01(coef*, coef*&, coef*&, t_variable*&);

// The entries from here to strreal2coef take no coef, so the kind cannot be read from an operand:
// the caller must already know which kind's table to use.
coef coefvtable_default_int2coef(int);
// A separate name, not an overload, so the compiler does not choose by width. With a 32-bit int,
// passing 4294967297 to int2coef would normally arrive as 1; wide values have to come through this
// entry.
coef coefvtable_default_ll2coef(long long);
coef coefvtable_default_zint2coef(int, int);
coef coefvtable_default_dbl2coef(double);
coef coefvtable_default_pi2coef();
// Same signature as zint2coef, two ints in and a coef out, so exchanging the two entries in a
// table would compile without a warning. The order of the entries is the only guard.
coef coefvtable_default_numden2coef(int, int);
coef coefvtable_default_numdencplx2coef(long long, long long, long long, long long);
coef coefvtable_default_strentierlong2coef(char const*);
coef coefvtable_default_strreal2coef(char const*);
char* coefvtable_default_coef2str(coef const*);
char* coefvtable_default_coef2strfmt(char const*, coef const*);
long long coefvtable_default_coef2ll(coef const*);
double coefvtable_default_coef2dbl(coef const*);
complexe coefvtable_default_coef2zdbl(coef const*);
void coefvtable_default_convertmodenum(coef*);
// Takes its coef by value, so assigning to the parameter leaves the caller's variable as it was,
// whereas convertmodenum can change the caller's coef through its pointer.
coef coefvtable_default_convertmodenumcopy(coef);
coef coefvtable_default_copycoef(coef);
void coefvtable_default_float2rat(coef*);
void coefvtable_default_deletecoef(coef*);
int coefvtable_default_aff_fact_coef(t_cctx*, FILE*, coef const*, bool, bool, bool, int, bool&);
int coefvtable_default_sortie_dist(t_cctx*, FILE*, coef const*, list_sortie*, list_sortie*, int);
// multr and multrmon differ only in the truncation argument, t_troncworkstack against troncmon.
// The compiler rejects a mix-up of the two pointer types, except when nullptr is passed, which
// fits both.
coef coefvtable_default_multr(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int);
coef coefvtable_default_multrmon(t_cctx*, coef*, int, coef*, int, troncmon const*, int);
// The last parameter is unsigned: an int of -1 would arrive as 4294967295 with 32-bit ints, so a
// negative exponent must be dealt with before the call.
coef coefvtable_default_power_ui(t_cctx*, coef*, int, unsigned int);
coef coefvtable_default_power_real(coef*, int, coef const*);
coef coefvtable_default_division(t_cctx*, coef*, int, coef*, int);
// Both operands are const here, while the plain division takes them as writable pointers. Besides
// the returned coef, a second result can leave through the last pointer.
coef coefvtable_default_division_euclid(t_cctx*, coef const*, coef const*, coef*);
coef coefvtable_default_resultant_univariate_samevar(t_cctx*, coef const*, coef const*);
coef coefvtable_default_ord(coef*);
void coefvtable_default_substvar(t_cctx*, coef*, couple const*);
coef coefvtable_default_substser(t_cctx*, coef const*, t_variable const*, coef const*, t_variable const*);
coef coefvtable_default_substser_same(t_cctx*, coef const*, coef const*, bool);
coef coefvtable_default_substpowser(t_cctx*, coef const*, t_variable*, int, t_variable*, char);
coef coefvtable_default_conj(t_cctx*, coef*, int);
coef coefvtable_default_real(t_cctx*, coef*, int);
coef coefvtable_default_imag(t_cctx*, coef*, int);
coef coefvtable_default_operator2(coef*, int, coef*, int);  // mod
coef coefvtable_default_atan2(coef*, int, coef*, int);
coef coefvtable_default_gcd(t_cctx*, coef const*, coef const*);
// Returns nothing, so results leave through the three writable coefs. They share one type, so
// their order is part of the contract and the compiler cannot check it.
void coefvtable_default_gcdext(t_cctx*, coef const*, coef const*, coef*, coef*, coef*);
// Both operands are writable, unlike those of gcd, so a caller that still needs the old values
// must copy them first.
bool coefvtable_default_divgcd(t_cctx*, coef*, coef*);
void coefvtable_default_gcd_allcoef(coef const*, coef*, bool&);
// save and load take the coefficient first and the stream second; the Hcoef_saveHcoef_num and
// Hcoef_loadHcoef_num pair takes them the other way round.
int coefvtable_default_save(coef const*, FILE*);
int coefvtable_default_load(coef*, FILE*);
// The kind's stream record read through the reader's stream.
int coefvtable_default_loadbuf(coef*, t_zlk_filebuf&);
coef coefvtable_default_reverse(t_cctx*, coef const*, t_variable const*);
void coefvtable_default_foreach_cmtabanstat(coef const*, t_statcount*, t_statcount*, t_statcount*, t_statcount*);
int coefvtable_default_containcplx(coef const*);
void coefvtable_default_getring(coef const*, bool*);
int coefvtable_default_foreach_cmtaban_root(t_cctx*, coef*, couple const*, t_foreach_callback, void*, t_variable const*);
// Same list as foreach_cmtaban_root with two coef const* inserted before the final variable. The
// void* carries no type, so whoever reads it must cast it back to the type the caller passed.
int coefvtable_default_foreach_cmtaban(t_cctx*, coef*, couple const*, t_foreach_callback, void*, coef const*, coef const*, t_variable const*);
void coefvtable_default_MLConcept_write(FILE*, coef const*);
void coefvtable_default_fortran_write(FILE*, coef const*);
void coefvtable_default_c_write(FILE*, coef const*);
void coefvtable_default_clean_rateps(t_cctx*, coef*);
void coefvtable_default_clean_eps(t_cctx*, coef*);
int coefvtable_default_saveF(coef const*, FILE*, int, int, int*);
// Unlike load, which fills a coef given by the caller, this one returns the value, so any status
// has to travel through the int pointers.
coef coefvtable_default_loadF(FILE*, int, int*, int*);
void coefvtable_default_print_bycos(t_cctx*, FILE*, coef*, list_sortie*, list_sortie*, list_double_sortie*, coef, int*);
coef coefvtable_default_ajtrcstan(t_cctx*, int, coef*);
coef coefvtable_default_ajtrcst(t_cctx*, coef*);
void coefvtable_default_creedescript(t_cctx*, coef*, list_variable**, list_variable**, int32_t*, int);
void coefvtable_default_der_partielle_varang(coef*, t_variable*, t_variable*, coef*);
coef coefvtable_default_der_partielle(coef*, int, t_variable*);
coef coefvtable_default_der_partielle_rec(t_cctx*, coef*, int, t_variable*);
void coefvtable_default_der_partielle_varserie(t_cctx*, coef*, coef, int, list_varserie*, t_variable*);
coef coefvtable_default_integcoef_explivar(coef*, t_variable*, int);
coef coefvtable_default_splitser(coef*, t_variable const*, t_variable const*);
void coefvtable_default_integ_varang(t_cctx*, coef*, coef*, int, t_variable*, t_variable*);
void coefvtable_default_tex_out(t_cctx*, FILE*, coef, int);
int coefvtable_default_export_openmath(t_cctx*, coef const*, SCSCP_stFileclient**, bool);
int coefvtable_default_export_msgfmt(coef const*, FILE*, char const*);
int coefvtable_default_export_coef(t_cctx*, coef const*, void*, t_output_info*, t_export_emit, int);
numeric coefvtable_default_evalnum_coef2num(HomogFastEval*, coef const*, list_varval*);
coef coefvtable_default_evalcoef_num(t_cctx*, coef const*, list_varcoef const*, list_varcoef const*, coef const*);
coef coefvtable_default_cherchecoef_ext(t_cctx*, coef const*, list_varval*);
coef coefvtable_default_cherchecoeflien_ext(coef const*, list_pcoefdeg*, list_varval*);
// The coefficient is a const reference where its neighbours take a pointer, so there is no null
// case to test for. Of the containers, only the two t_basicvector<int>& can be changed by the
// call.
coef coefvtable_default_cherchecoeflien_ext2_ser(t_cctx*, coef const&, list_varval const*, t_basicvector<int>&, t_basicmatrix<int> const&, t_basicmatrix<int> const&, t_basicvector<t_variable const*> const&, t_basicvector<int>&);
// The last parameter lets the call redirect the caller's pointer but not modify the coef it points
// to. The variable must be declared coef const*, since a plain coef* does not bind to this
// reference.
void coefvtable_default_leadingterm_setcoefexpo(coef const*, t_basicvector<t_variable const*> const&, t_basicvector<int>&, coef const*&);
bool coefvtable_default_pseudo_div_rec(coef*, coef*, coef*, t_basicvector<t_variable const*> const&, t_basicvector<int> const&, t_basicvector<int>&, coef*&, int);
coef coefvtable_default_crecoef(char, t_variable*, int);
void coefvtable_default_modulo_coefnum(coef*, coef const*);
void coefvtable_default_norm_infinity(coef const*, coef*);
unsigned long long coefvtable_default_Pmultrmon_count(coef const*, troncmon const*, bool&);
coef coefvtable_default_substser_tabvar(t_cctx*, coef const*, t_tableau const*, t_tableau const*, bool);
unsigned int coefvtable_default_countcoef(coef const*);
bool coefvtable_default_poleval_init(t_cctx*, coef const*, list_variable const*, int, t_polevalsingle*);
// Identical in type to poleval_init, and both write to the same kind of t_polevalsingle, so only
// the position in the table tells the two steps apart.
bool coefvtable_default_poleval_fill(t_cctx*, coef const*, list_variable const*, int, t_polevalsingle*);
void coefvtable_default_ppcm_denominateur(t_cctx*, coef*, coef const*);
void* coefvtable_default_memcalloc(unsigned long long, int);
// After the pointer come the same two types that memcalloc takes, a 64-bit size and an int.
// Whoever frees a block therefore has to have kept its size.
void coefvtable_default_memfree(void*, unsigned long long, int);
// Here the const source comes first and the destination second. Hcoef_copydata and
// Hcoef_affect_indice put the destination first, so check the order before changing one call into
// another.
void coefvtable_default_Hcoef_modenum_convertcopy(Hcoef const*, Hcoef*, eBHTypeCoef, eBHTypeCoef);
void coefvtable_default_Hcoef_setall_1(Hcoef*);
void coefvtable_default_Hcoef_mul_cst(Hcoef*, coef const*);
void coefvtable_default_Hcoef_mul_cst_indice(Hcoef*, int, int, coef const*);
void coefvtable_default_Hcoef_add_cst_indice(Hcoef*, int, coef const*);
int coefvtable_default_Hcoef_affectcoef(Hcoef*, int, coef*);
void coefvtable_default_Hcoef_affect_indice(Hcoef*, int, Hcoef const*, int, int);
void coefvtable_default_Hcoef_affect0(Hcoef*, int);
void coefvtable_default_Hcoef_affect1(Hcoef*, int);
t_eModeNum* coefvtable_default_Hcoef_modenum_descript(Hcoef const*, t_eModeNum*);
coef coefvtable_default_Hcoef_extract(Hcoef const*, int);
coef coefvtable_default_Hcoef_extractcopy(Hcoef const*, int);
void coefvtable_default_Hcoef_copydata(Hcoef*, int, Hcoef const*, int, int);
eBHTypeCoef coefvtable_default_Hcoef_getmultype(eBHTypeCoef, eBHTypeCoef);
// Each Hcoef is followed by its own int, and one more int closes the list. Hcoef_add_indice has
// exactly the same signature, so swapping these two entries would go unnoticed by the compiler.
void coefvtable_default_Hcoef_mul_nc_indice(Hcoef*, int, Hcoef const*, int, Hcoef const*, int, int);
void coefvtable_default_Hcoef_mul_int_indice(Hcoef*, int, Hcoef const*, int, int, int);
void coefvtable_default_Hcoef_div_int_indice(Hcoef*, int, Hcoef const*, int, int, int);
void coefvtable_default_Hcoef_add_indice(Hcoef*, int, Hcoef const*, int, Hcoef const*, int, int);
// Takes a destination and two const operands and returns an int, while add_compactnc has a single
// const operand and returns nothing, which leaves its first Hcoef as both input and result.
int coefvtable_default_Hcoef_add_compactsame(Hcoef*, Hcoef const*, Hcoef const*);
void coefvtable_default_Hcoef_add_compactnc(Hcoef*, Hcoef const*);
unsigned int coefvtable_default_Hcoef_count(Hcoef const*);
void coefvtable_default_Hcoef_stat(Hcoef const*, t_statcount*, t_statcount*, t_statcount*);
void coefvtable_default_Hcoef_supzero_an(Hcoef*, int*, int*);
int coefvtable_default_Hcoef_cmp_egal(Hcoef const*, Hcoef const*);
int coefvtable_default_Hcoef_cmp_egal0_indice(Hcoef const*, int);
void coefvtable_default_Hcoef_conj(Hcoef*, Hcoef*, int, int, t_homogtabexp_base const*, t_homogtabexp_base const*, int const*);
void coefvtable_default_Hcoef_conj_coef(Hcoef*);
void coefvtable_default_Hcoef_conjswap(Hcoef*, Hcoef*);
void coefvtable_default_Hcoef_conj_ui(Hcoef*, Hcoef*, unsigned int const*, int);
void coefvtable_default_Hcoef_convert(Hcoef*, eBHTypeCoef);
void coefvtable_default_Hcoef_sort_indice(Hcoef*, Hcoef const*, unsigned int const*);
void coefvtable_default_Hcoef_sort_shortindice(Hcoef*, Hcoef const*, unsigned int const*);
int coefvtable_default_Hcoef_imax(Hcoef const*);
int coefvtable_default_Hcoef_saveHcoef_num(FILE*, Hcoef const*);
int coefvtable_default_Hcoef_loadHcoef_num(FILE*, Hcoef*);
int coefvtable_default_Hcoef_Min_Max_Polynome(int*, int*, int, t_homogtabexp_base const*, Hcoef const*);
void coefvtable_default_Hcoef_compress(int, Hcoef*);
void coefvtable_default_Hcoef_uncompress(Hcoef*);
// Both Hcoef pointers are writable although both exponent tables are const, so the signature does
// not guarantee that the second Hcoef is left unchanged. The same holds for Hcoef_integ.
void coefvtable_default_Hcoef_deriv(Hcoef*, t_homogtabexp_base const*, Hcoef*, t_homogtabexp_base const*, int, int, int);
void coefvtable_default_Hcoef_integ(Hcoef*, t_homogtabexp_base const*, Hcoef*, t_homogtabexp_base const*, int, int);
void coefvtable_default_Hcoef_integ_varang(Hcoef*, Hcoef*, coef*, int, int, int*, coef*, t_homogtabexp_base const*, double);
void coefvtable_default_Hcoef_derdep(coef*, t_variable*);
void coefvtable_default_Hcoef_evalcoef_vecnum_bhan(int, Hcoef const*, t_homogtabexp_base const*, void*, void*);
// The source comes first and is const; the Hcoef** after it lets the call set pointers held by the
// caller.
void coefvtable_default_Hcoef_angmul(Hcoef const*, Hcoef**, int, int, int, int, int, t_homogtabexp_base const*);
void coefvtable_default_Hcoef_FastEvalcalculmonome(Hcoef*, Hcoef const*, t_homogtabexp_base const*, int);
void coefvtable_default_Hcoef_ppcm_denominateur(t_cctx*, coef*, Hcoef const*);
void coefvtable_default_Hcoef_cherchecoef_ang(Hcoef*, int, int, list_varval*, list_varval**, t_variable**, t_homogtabexp_base const*);
void coefvtable_default_Hcoef_cherchecoef_ang_dal(Hcoef*, int, list_varval**, t_variable**, t_homogtabexp_base const*);
coef coefvtable_default_Hcoef_cherchecoeflien_ang(Hcoef const*, int, t_variable**, list_pcoefdeg*, list_pcoefdeg**, int*, list_varval**, list_varval*, t_homogtabexp_base const*);
coef coefvtable_default_Hcoef_cherchecoef_ext(Hcoef const*, int, list_varval**, t_variable**, t_homogtabexp_base const*);
// Same parameter list as Hcoef_cherchecoeflien_ang, so the two can be exchanged by mistake without
// an error.
coef coefvtable_default_Hcoef_cherchecoeflien_ext(Hcoef const*, int, t_variable**, list_pcoefdeg*, list_pcoefdeg**, int*, list_varval**, list_varval*, t_homogtabexp_base const*);
coef coefvtable_default_Hcoef_evalcoef_num(t_cctx*, Hcoef*, int, t_variable**, coef const*, list_varcoef const**, coef**, coef*, t_homogtabexp_base const*);
void coefvtable_default_Hcoef_Hbcderdep(t_cctx*, Hcoef*, t_homogtabexp_base const*, coef, char, int*, coef*);
void coefvtable_default_Hcoef_Hsplitser(Hcoef*, Hcoef*, t_homogtabexp_base const*, int, int const*);
int coefvtable_default_Hcoef_export(t_cctx*, Hcoef const*, int, t_variable**, t_homogtabexp_base const*, void*, t_output_info*, t_export_emit);
int coefvtable_default_Hcoef_saveF(Hcoef*, t_homogtabexp_base const*, int, t_variable**, int, int*, FILE*);
coef coefvtable_default_Hcoef_2modes(char, int, Hcoef const*, t_variable**, t_homogtabexp_base const*);

// Fused multiply-accumulate of two kinds without a fused entry: the product,
// then its sum into the destination.
void fmaccnotr_default(t_cctx*, coef*, coef&, int, coef&, int, int);
// Like fmaccnotr_default with a truncation argument before the last int. The two operands are
// coef&, so they must be variables and may be changed by the call.
void fmacctr_default(t_cctx*, coef*, coef&, int, coef&, int, t_troncworkstack const*, int);
// The operands are pointers here, not references as in the other two forms, so a call moved from
// one form to another must add or drop the address operator.
void fmacctrmon_default(t_cctx*, coef*, coef*, int, coef*, int, troncmon const*, int);
// The angular product by an array and the angular extraction of a kind without
// them: run-time error 516; the operand is consumed unless kept.
coef angmul_an_error(t_cctx*, coef*, int, t_variable const*, t_tableau*, t_variable const*, int);
// Takes no context, unlike angmul_an_error, so the arguments give the error path only the
// coefficient to work from.
coef cherchecoef_ang_error(coef*, list_varval*, int);
// Run-time error 516 for the operation op on a value of the kind: its name, or
// its number when it has none.
void coefvtable_refused(const char* op, int kind);
