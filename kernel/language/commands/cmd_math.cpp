// One-operand mathematical functions, the special products and the comparisons:
// operation classes run through the family templates.
#include <cmath>
#include <cstring>
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_funcptr.h"
#include "language/interp/tree_int.h"
#include "runtime/objects/objects.h"
#include "numbers/common/common.h"
#include "numbers/functions/functions.h"
#include "numbers/intervals/intervals.h"
#include "series/values/values.h"
#include "series/scriptops/scriptops.h"
#include "runtime/system/system.h"

namespace {

#define ZLK_TREE_1OP(NAME, OP)                                            \
  struct t_tree_##NAME {                                                  \
    t_idcommon* interp(t_cctx* cctx, t_idcommon* a, int temporary) {      \
      return a->OP(cctx, temporary);                                      \
    }                                                                     \
  };
ZLK_TREE_1OP(abs, Vabs)
ZLK_TREE_1OP(arg, Varg)
ZLK_TREE_1OP(conj, Vconj)
ZLK_TREE_1OP(real, Vreal)
ZLK_TREE_1OP(imag, Vimag)
ZLK_TREE_1OP(sign, Vsign)
ZLK_TREE_1OP(nint, Vnint)
ZLK_TREE_1OP(pent, Vpent)
ZLK_TREE_1OP(fac, Vfac)
ZLK_TREE_1OP(sqrt, Vsqrt)
ZLK_TREE_1OP(exp, Vexp)
ZLK_TREE_1OP(log, Vlog)
ZLK_TREE_1OP(log10, Vlog10)
ZLK_TREE_1OP(cos, Vcos)
ZLK_TREE_1OP(sin, Vsin)
ZLK_TREE_1OP(tan, Vtan)
ZLK_TREE_1OP(acos, Vacos)
ZLK_TREE_1OP(asin, Vasin)
ZLK_TREE_1OP(atan, Vatan)
ZLK_TREE_1OP(cosh, Vcosh)
ZLK_TREE_1OP(sinh, Vsinh)
ZLK_TREE_1OP(tanh, Vtanh)
ZLK_TREE_1OP(acosh, Vacosh)
ZLK_TREE_1OP(asinh, Vasinh)
ZLK_TREE_1OP(atanh, Vatanh)
ZLK_TREE_1OP(erf, Verf)
ZLK_TREE_1OP(erfc, Verfc)
ZLK_TREE_1OP(accum, Vaccum)
ZLK_TREE_1OP(reversevnum, Vreversevnum)
#undef ZLK_TREE_1OP

// A named object is copied first: the conversion works in place.
struct t_tree_convcf {
  t_idcommon* interp(t_cctx* cctx, t_idcommon* a, int temporary) {
    if (!temporary) a = a->Vcopy();
    return a->Vconvcf(cctx);
  }
};
struct t_tree_invcf {
  t_idcommon* interp(t_cctx* cctx, t_idcommon* a, int temporary) {
    if (!temporary) a = a->Vcopy();
    return a->Vinvconvcf(cctx);
  }
};

struct t_tree_typeof {
  t_idcommon* interp(t_cctx*, t_idcommon* a, int temporary) {
    const char* name = a->Vgettypename();
    t_idcommon* r = name ? new t_chaine(nullptr, 0, zlk_strdup(name)) : nullptr;
    zlk_id_drop(a, temporary);
    return r;
  }
};

// ---- products ----

// BORROWS: the operation only reads its operands, which it then takes as
// they are rather than copied
#define ZLK_TREE_PRODUCT(NAME, BORROWS)                                                                 \
  struct t_tree_##NAME {                                                                                \
    static constexpr bool borrows = BORROWS;                                                            \
    void interp(t_cctx* cctx, t_idcommon*& r, t_idcommon* a, bool at, t_idcommon* b, bool bt) {         \
      if (zlk_id_vtable_hasrows(a, b)) {                                                                             \
        r = zlk_id_##NAME(cctx, a, at, b, bt);                                                          \
      } else {                                                                                          \
        if (at && a) a->Vdelete();                                                                      \
        if (bt && b) b->Vdelete();                                                                      \
      }                                                                                                 \
    }                                                                                                   \
  };
ZLK_TREE_PRODUCT(dotmul, false)
ZLK_TREE_PRODUCT(extmul, false)
ZLK_TREE_PRODUCT(matrixmul, true)
ZLK_TREE_PRODUCT(liemul, false)
ZLK_TREE_PRODUCT(mod, false)
ZLK_TREE_PRODUCT(atan2, false)
ZLK_TREE_PRODUCT(modp, false)
#undef ZLK_TREE_PRODUCT

// ---- comparisons ----

#define ZLK_TREE_CMP(NAME)                                             \
  struct t_tree_##NAME {                                               \
    template <class R>                                                 \
    void interp(R& r, const t_idcommon* a, const t_idcommon* b) {      \
      if (zlk_id_vtable_hasrows(a, b)) r = zlk_id_##NAME<R>(a, b);                  \
    }                                                                  \
  };
ZLK_TREE_CMP(cmpeq)
ZLK_TREE_CMP(cmpne)
ZLK_TREE_CMP(cmpgt)
ZLK_TREE_CMP(cmpge)
ZLK_TREE_CMP(cmplt)
ZLK_TREE_CMP(cmple)
ZLK_TREE_CMP(cmpor)
ZLK_TREE_CMP(cmpand)
#undef ZLK_TREE_CMP

template <class OP>
constexpr t_tree_handler one = tree_generic_code_int<t_tree_1op<OP>>;
template <class OP>
constexpr t_tree_handler product = tree_generic_code_int<t_tree_bin2op<OP>>;
template <class OP>
constexpr t_tree_handler test = tree_generic_code_int<t_tree_2op_to_bool<OP>>;
template <class OP>
constexpr t_tree_handler elementwise = tree_generic_code_int<t_tree_2op_to_vecnum<OP>>;

}  // namespace

// The interval literal <a|b>: both bounds as coefficients, the constructor of the
// numeric mode, a new constant.
void tree_intervalle_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  coef r;
  try {
    tree_cmd_tocoef(cctx, tag, value);
    if (!zlk_errorflag()) tree_cmd_tocoef(cctx, tag + 1, value + 1);
    const bool coefs = (tag[0] == kr_coef || tag[0] == kr_nd_coef) && (tag[1] == kr_coef || tag[1] == kr_nd_coef);
    if (!zlk_errorflag() && !coefs) zlk_runerror(cctx, 516, "<|>", "");
    if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 2);
    r = interval_cree(value[0].c, value[1].c);
  } catch (...) {
    // memory refused (error 436): both bounds stay the slots'
    tree_run_ncleanres(tag, value, 2);
    throw;
  }
  tree_run_ncleanres(tag, value, 2);
  if (zlk_errorflag()) {
    annulcoef(&r);
    return absrun_setend(*tag, *value);
  }
  value->obj = idcoef_newid(r);
  *tag = kr_opaque;
}

// random(x): a number drawn in the current mode, or a GMP integer below x.
void tree_random_int(t_cctx* cctx, int index, treeabs* node) {
  tree_coef_func_1_arg_int(cctx, index, node, zlk_random_coef, "random");
}

// numer(x), denom(x): the parts of a fraction, as fractions over 1; any
// other value is its own numerator over the context's 1.
void tree_numer_int(t_cctx* cctx, int index, treeabs* node) {
  tree_coef_part_int(cctx, index, node, coef_numer, "numer");
}
void tree_denom_int(t_cctx* cctx, int index, treeabs* node) {
  tree_coef_part_int(cctx, index, node, coef_denom, "denom");
}

// inf(x), sup(x): the point interval at the lower or upper end of an interval;
// a real number is its own bound.
void tree_inf_int(t_cctx* cctx, int index, treeabs* node) {
  tree_coef_func_1_arg_int(cctx, index, node, coef_inf, "inf");
}
void tree_sup_int(t_cctx* cctx, int index, treeabs* node) {
  tree_coef_func_1_arg_int(cctx, index, node, coef_sup, "sup");
}

// A series or a number made by f from the evaluated arguments (n of them), as
// a new value. The arguments stay the slots' until f is done, also when
// memory is refused (error 436).
template <class F>
void seriesof(t_cctx* cctx, int index, treeabs* node, int n, F f) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  coef r;
  try {
    r = zlk_errorflag() ? coef_zero() : f(value);
  } catch (...) {
    tree_run_ncleanres(tag, value, n);
    throw;
  }
  tree_run_ncleanres(tag, value, n);
  if (zlk_errorflag()) {
    annulcoef(&r);
    return absrun_setend(*tag, *value);
  }
  value->obj = idcoef_newid(r);
  *tag = kr_opaque;
}

// hyp2f1(a, b, c, z), lapcoef(s, j, alpha), lapphi(s, j, n, alpha): numbers,
// held by new constants.
void tree_hyp2f1_int(t_cctx* cctx, int index, treeabs* node) {
  seriesof(cctx, index, node, 4,
           [&](absrun_data* v) { return hyp2f1_coef(cctx, v[0].c, v[1].c, v[2].c, v[3].c); });
}
void tree_lapcoef_int(t_cctx* cctx, int index, treeabs* node) {
  seriesof(cctx, index, node, 3, [&](absrun_data* v) { return lapHyp_coef(cctx, v[0].c, v[1].i, v[2].c); });
}
void tree_lapphi_int(t_cctx* cctx, int index, treeabs* node) {
  seriesof(cctx, index, node, 4,
           [&](absrun_data* v) { return lapPhi_coef(cctx, v[0].c, v[1].i, v[2].i, v[3].c); });
}

// The truncated series of a function in a variable, up to a degree.
template <coef (*F)(t_cctx*, t_variable*, int)>
void tree_serie_int(t_cctx* cctx, int index, treeabs* node) {
  seriesof(cctx, index, node, 2, [&](absrun_data* v) {
    return F(cctx, static_cast<t_variable*>(v[0].obj), v[1].i);
  });
}
// bess(x, order, degree) and bin(x, alpha, degree).
void tree_bess_int(t_cctx* cctx, int index, treeabs* node) {
  seriesof(cctx, index, node, 3, [&](absrun_data* v) {
    return zlk_serie_Bess(cctx, static_cast<t_variable*>(v[0].obj), v[1].i, v[2].i);
  });
}
void tree_bin_int(t_cctx* cctx, int index, treeabs* node) {
  seriesof(cctx, index, node, 3, [&](absrun_data* v) {
    // the degree truncated toward zero; NaN and degrees beyond 32 bits refused
    const double d = std::trunc(v[2].d);
    if (!(d >= -2147483648.0 && d <= 2147483647.0)) {
      zlk_runerror(cctx, 3);
      return coef_zero();
    }
    return zlk_serie_Bin(cctx, static_cast<t_variable*>(v[0].obj), v[1].c, (int)d);
  });
}

void cmd_math_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_math.inc"
  };
  tree_int_sethandlers(rows);
}
