// Slot conversions, checks, assignment of a slot, identifiers in use, clean-up.
#include "language/interp/tree_run.h"
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "coef/coef_cctxsettings.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "language/interp/arbreid.h"
#include "language/interp/macro_parametre.h"
#include "language/interp/macroarg.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_int.h"
#include "language/frontend/treeabs.h"
#include "numbers/dblcoef.h"
#include "numbers/modenum.h"
#include "numbers/modenum_convert.h"
#include "runtime/affect.h"
#include "runtime/cctx.h"
#include "runtime/fileio.h"
#include "runtime/idflag.h"
#include "runtime/id_elt.h"
#include "runtime/id_vtable.h"
#include "runtime/listvar.h"
#include "runtime/variable.h"
#include "runtime/zlk_error.h"
#include "series/troncid.h"
#include "series/constante.h"
#include "series/serie.h"
#include "series/troncature.h"
#include "series/trmonid.h"
#include "runtime/list_tabnum_borne.h"
#include "runtime/detidcommon.h"
#include "runtime/zlk_vectorptr.h"
#include "runtime/couple.h"
#include "series/ordoncoef.h"

// ---------------------------------------------------------------- internal error

namespace {
// The current file of the ecriture/lecture/print/read/close commands.
t_fileio* s_file_double = nullptr;
t_tabvar_extract_fn s_tabvar_extract = nullptr;
}  // namespace

namespace {
const char* const s_tagnames[] = {
    "unknown", "kr_error", "kr_end", "kr_double", "kr_boolean", "kr_entierlong", "kr_entier", "kr_coef",
    "kr_nd_coef", "kr_couple", "kr_trmon", "kr_nd_trmon", "kr_troncature", "kr_nd_troncature", "kr_list_indice",
    "kr_list_dim_tab", "kr_par", "kr_val", "kr_list_varval", "kr_list_varcoef", "kr_list_varserie",
    "kr_dettableau", "unknown", "unknown", "unknown", "kr_tabnum_borne", "kr_list_tabnum_borne",
    "kr_list_tabnum_borne_ellipsis", "kr_list_filenum_action", "kr_list_nd_tabnum", "kr_list_dettabnum_coef",
    "kr_id_elt_tab", "kr_id_elt_tab_val_nd", "kr_id_elt_tab_nom", "kr_list_declare_tabnum", "unknown",
    "kr_list_plot", "kr_list_vartabnum", "kr_list_detidc", "kr_list_eq_integnum", "kr_list_fenetre_naf",
    "kr_list_arbre_id", "kr_macro", "kr_opaque", "kr_nd_opaque", "kr_unknown", "kr_affc", "kr_affdist",
    "kr_affhomog", "kr_affvar", "kr_assignvar", "kr_cleaneps", "kr_cleanflag", "kr_cleanrateps", "kr_comment",
    "kr_cpu", "kr_echo", "kr_endian", "kr_graph", "kr_hist", "kr_history", "kr_homog_compact", "kr_info",
    "kr_integnum", "kr_ior", "kr_language", "kr_link", "kr_memhomog", "kr_mode", "kr_modenum", "kr_modenum_prec",
    "kr_naf_dtour", "kr_naf_icplx", "kr_naf_iprt", "kr_naf_isec", "kr_naf_iw", "kr_naf_nulin", "kr_naf_tol",
    "kr_naf_tp", "kr_niveau", "kr_path", "kr_readoptions", "kr_readoptions_history", "kr_time",
    "kr_userlibrarypath"};
static_assert(sizeof(s_tagnames) / sizeof(s_tagnames[0]) == 85);
}  // namespace

void tree_runiceerror(int n, const char* function, const char* parameter, absrun_enum tag) {
  const char* name = tag >= 0 && tag <= 84 ? s_tagnames[tag] : "unknown";
  char text[1024];
  snprintf(text, sizeof text, "fonction %s : %s=%s (SETSZVALEUR(%d)", function, parameter, name, n);
  zlk_iceerror(1000, function, text);
}

// ---------------------------------------------------------------- clean-up

namespace {
t_slot_cleaner s_cleaners[kr_userlibrarypath + 1] = {};
}

void tree_run_setcleaner(absrun_enum tag, t_slot_cleaner cleaner) { s_cleaners[tag] = cleaner; }

void tree_run_cleanres(absrun_enum tag, absrun_data* value) {
  if (tag <= 0 || tag > kr_userlibrarypath) tree_runiceerror(1, "tree_run_cleanres", "p_eflag", tag);
  switch (tag) {
    case kr_coef: annulcoef(&value->c); break;
    case kr_couple: efface_liste_t_couple(static_cast<couple*>(value->p)); break;
    case kr_par: macro_detruit_parametre(static_cast<cellule_parametre*>(value->p)); break;
    case kr_list_indice:
      for (auto* cell = static_cast<void**>(value->p); cell;) {
        auto* next = static_cast<void**>(*cell);
        free(cell);
        cell = next;
      }
      break;
    case kr_list_varserie:
      for (auto* cell = static_cast<void**>(value->p); cell;) {
        auto* next = static_cast<void**>(cell[2]);
        free(cell);
        cell = next;
      }
      break;
    case kr_list_arbre_id: list_arbre_id_delete(static_cast<list_arbre_id*>(value->p)); break;
    case kr_list_varval: delete_listvarval(static_cast<list_varval*>(value->p)); break;
    case kr_list_varcoef: delete_listvarcoef(static_cast<list_varcoef*>(value->p)); break;
    case kr_id_elt_tab:
    case kr_id_elt_tab_val_nd:
    case kr_id_elt_tab_nom: delete value->elt; break;
    case kr_opaque:
      if (value->obj) value->obj->Vdelete();
      break;
    case kr_trmon:
    case kr_troncature: annultronc(static_cast<troncature*>(value->p)); break;
    case kr_val:
      // procedure arguments are script values: their destructor is virtual
      delete static_cast<t_vectorptr<t_idcommon*>*>(value->p);
      break;
    case kr_list_detidc: delete static_cast<t_vectorptr<t_detidcommon*>*>(value->p); break;
    case kr_list_tabnum_borne:
    case kr_list_tabnum_borne_ellipsis: list_tabnum_borne_delete(static_cast<list_tabnum_borne*>(value->p)); break;
    case kr_list_vartabnum: delete_list_vartabnum(static_cast<list_vartabnum*>(value->p)); break;
    case kr_list_plot:
    case kr_dettableau:
    case kr_list_filenum_action:
    case kr_list_nd_tabnum:
    case kr_list_declare_tabnum:
    case kr_list_eq_integnum:
    case kr_list_fenetre_naf:
    case kr_list_dettabnum_coef:
      // Values of other subsystems, freed by the deleter that their owner registered.
      if (s_cleaners[tag]) s_cleaners[tag](value);
      break;
    case kr_list_dim_tab:
    case kr_id_syntaxe:
    case kr_id_syntaxe_nom:
    case kr_unused24:
    case kr_detidc:
    case kr_unknown: tree_runiceerror(1, "tree_run_cleanres", "p_eflag", tag);
    default: break;
  }
}

void tree_run_ncleanres(absrun_enum* tags, absrun_data* values, int n) {
  for (int k = 0; k < n; ++k) {
    tree_run_cleanres(tags[k], values + k);
    tags[k] = kr_end;
  }
}

// ---------------------------------------------------------------- numbers to coefficients

// The multiprecision modes can be chosen before their number kinds are in the
// kernel: a literal then reports that it cannot take the mode instead of
// reaching the missing constructor.
bool tree_literal_kind_missing(t_cctx* cctx) {
  const t_eModeNum m = cctx->getModenum();
  if ((m != NUMRATMP && m != NUMFPMP) || coef_creenum_available(m)) return false;
  zlk_runerror(cctx, ZLK_ERR_MODENUM_CONVERT, (int)BH_DBL, g_zlk_coef_vtable[BH_DBL].name ? g_zlk_coef_vtable[BH_DBL].name : "",
               modenum_getname(m));
  return true;
}

void tree_entier2coef_run(absrun_enum* tag, absrun_data* value) {
  value->c = tree_literal_kind_missing(t_cctx::getLocalCctx()) ? coef_zero() : coef_creenum_init0(value->i);
  *tag = kr_coef;
}

void tree_entierlong2coef_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  value->c = tree_literal_kind_missing(cctx) ? coef_zero() : coef_creenumlong_init0(cctx, value->l);
  *tag = kr_coef;
}

void tree_dbl2coef_run(absrun_enum* tag, absrun_data* value) {
  coef c = doublcoef(value->d);
  modenum_convert(t_cctx::getLocalCctx(), &c);
  value->c = c;
  *tag = kr_coef;
}

// ---------------------------------------------------------------- objects

namespace {

// A coefficient slot becomes a new unnamed series or constant holding it.
void coef2object(absrun_enum* tag, absrun_data* value) {
  coef c = *tag == kr_coef ? value->c : copycoef(value->c);
  t_idcommon* o;
  if (coef_idflag(c) == IDF_SERIE)
    o = new t_serie(nullptr, c, 1, 1);
  else
    o = new t_constante(nullptr, c);
  value->obj = o;
  *tag = kr_opaque;
}

void number2coef(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (*tag == kr_double)
    tree_dbl2coef_run(tag, value);
  else if (*tag == kr_entierlong)
    tree_entierlong2coef_run(cctx, tag, value);
  else
    tree_entier2coef_run(tag, value);
}

// Error n unless one is reported already.
void fallback_error(t_cctx* cctx, int n) {
  if (!t_cctx::haveError()) zlk_runerror(cctx, n);
}

void clean1(absrun_enum* tag, absrun_data* value) { tree_run_ncleanres(tag, value, 1); }

}  // namespace

bool tree_default2opaque_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  switch (*tag) {
    case kr_double:
    case kr_entierlong:
    case kr_entier:
      number2coef(cctx, tag, value);
      if (!t_cctx::haveError()) coef2object(tag, value);
      break;
    case kr_coef:
    case kr_nd_coef: coef2object(tag, value); break;
    case kr_id_elt_tab:
    case kr_id_elt_tab_nom: tree_symboleval_run(cctx, tag, value); break;
    case kr_id_elt_tab_val_nd: tree_symboleval_nd_run(cctx, tag, value); break;
    default: return false;
  }
  if ((*tag == kr_opaque || *tag == kr_nd_opaque) && value->obj && value->obj->getFlag() == IDF_MACROARG) {
    t_idcommon* arg = value->obj;
    t_idcommon* idc = macroarg_getidc(arg);
    if (*tag == kr_opaque) arg->Vdelete();
    value->obj = idc;
    *tag = kr_nd_opaque;
  }
  return true;
}

void tree_coef2opaque_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  switch (*tag) {
    case kr_double:
    case kr_entierlong:
    case kr_entier:
      number2coef(cctx, tag, value);
      if (!t_cctx::haveError()) coef2object(tag, value);
      return;
    case kr_coef:
    case kr_nd_coef: coef2object(tag, value); return;
    case kr_id_elt_tab_val_nd: tree_symboleval_nd_run(cctx, tag, value); return;
    case kr_opaque:
    case kr_nd_opaque: return;
    default: tree_symboleval_run(cctx, tag, value); return;
  }
}

void tree_operande2opaque_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (tree_try_check_tabvar_existant_run(cctx, tag, value)) return;
  if (tree_try_var_run(cctx, tag, value)) return;
  if (*tag == kr_id_elt_tab || *tag == kr_id_elt_tab_val_nd) {
    t_id_elt* ref = value->elt;
    absrun_enum t = kr_end;
    t_idcommon* o = ref->getvalue(cctx, t);
    delete ref;
    value->obj = o;
    *tag = t;
    return;
  }
  tree_coef2opaque_run(cctx, tag, value);
}

void tree_symboleval_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  switch (*tag) {
    case kr_end: zlk_runerror(cctx, 102); return;
    case kr_coef: return;
    case kr_dettableau:
      *tag = value->dettab.owned ? kr_opaque : kr_nd_opaque;
      value->obj = value->dettab.tab;
      return;
    case kr_id_elt_tab_nom:
      tree_crevar_run(cctx, tag, value);
      if (*tag != kr_id_elt_tab) return;
      [[fallthrough]];
    case kr_id_elt_tab:
    case kr_id_elt_tab_val_nd: {
      t_idcommon* copy = value->elt->getandcopyvalue(cctx);
      clean1(tag, value);
      if (copy) {
        value->obj = copy;
        *tag = copy->Vgettypeenum();
      }
      return;
    }
    default: tree_runiceerror(1, "tree_symboleval_run", "eparam[0]", *tag);
  }
}

void tree_symboleval_nd_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  switch (*tag) {
    case kr_id_elt_tab_nom:
      tree_crevar_run(cctx, tag, value);
      if (*tag != kr_id_elt_tab) return;
      [[fallthrough]];
    case kr_id_elt_tab:
    case kr_id_elt_tab_val_nd: {
      t_id_elt* ref = value->elt;
      absrun_enum t = kr_end;
      t_idcommon* o = ref->getvalue(cctx, t);
      delete ref;
      value->obj = o;
      *tag = t;
      return;
    }
    default: tree_runiceerror(1, "tree_symboleval_nd_run", "eparam[0]", *tag);
  }
}

void tree_preprocess_bin1op_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  for (;;) {
    switch (*tag) {
      case kr_end: zlk_runerror(cctx, 102); return;
      case kr_troncature: zlk_runerror(cctx, 79); return;
      case kr_dettableau:
        *tag = value->dettab.owned ? kr_opaque : kr_nd_opaque;
        value->obj = value->dettab.tab;
        return;
      case kr_opaque:
      case kr_nd_opaque: return;
      default:
        if (!tree_default2opaque_run(cctx, tag, value)) {
          fallback_error(cctx, 209);
          return;
        }
        if (t_cctx::haveError()) return;
    }
  }
}

// ---------------------------------------------------------------- pending values

void tree_tempvaluesord_run(t_cctx* cctx, absrun_enum* tags, absrun_data* values, int n) {
  for (int k = 0; k < n; ++k) {
    absrun_data& v = values[k];
    switch (tags[k]) {
      case kr_coef: v.c = ordoncoef(v.c); break;
      case kr_nd_coef:
        v.c = ordoncoef(copycoef(v.c));
        tags[k] = kr_coef;
        break;
      case kr_opaque:
        if (v.obj) v.obj = v.obj->Vupdatevalue(cctx, true);
        break;
      case kr_nd_opaque:
        if (v.obj) v.obj = v.obj->Vcopy()->Vupdatevalue(cctx, true);
        tags[k] = kr_opaque;
        break;
      default: break;
    }
  }
}

void tree_tempvaluesconvertmodenum_run(t_cctx* cctx, absrun_enum* tags, absrun_data* values, int n) {
  for (int k = 0; k < n; ++k) {
    absrun_data& v = values[k];
    switch (tags[k]) {
      case kr_coef: modenum_convert(cctx, &v.c); break;
      case kr_nd_coef: {
        coef c = copycoef(v.c);
        modenum_convert(cctx, &c);
        v.c = c;
        tags[k] = kr_coef;
        break;
      }
      case kr_list_varcoef:
        for (list_varcoef* l = static_cast<list_varcoef*>(v.p); l; l = l->next) modenum_convert(cctx, &l->value);
        break;
      case kr_detidc: {
        auto* d = static_cast<t_detidcommon*>(v.p);
        t_idcommon* o = d->getDelete() ? d->moveIdc() : (d->getIdc() ? d->getIdc()->Vcopy() : nullptr);
        if (o) o = o->Vupdatevalue(cctx, false);
        d->setIdc(o, true);
        break;
      }
      case kr_opaque:
        if (v.obj) v.obj = v.obj->Vupdatevalue(cctx, false);
        break;
      case kr_nd_opaque:
        if (v.obj) v.obj = v.obj->Vcopy()->Vupdatevalue(cctx, false);
        tags[k] = kr_opaque;
        break;
      default: break;
    }
  }
}

// ---------------------------------------------------------------- number checks

namespace {

void locerror(t_cctx* cctx, const t_tree_loc* loc, int n) {
  if (loc)
    zlk_runlocerror(cctx, *loc, n);
  else
    zlk_runlocerror(cctx, t_tree_loc{0, 0, 0, 0, 0}, n);
}
void locfallback(t_cctx* cctx, const t_tree_loc* loc, int n) {
  if (!t_cctx::haveError()) locerror(cctx, loc, n);
}

// A double converts only when it holds exactly an integer of that width; the range
// is checked before the cast, which is undefined outside it.
bool dbl2int32(double d, int32_t& out) {
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) return false;
  const int32_t i = int32_t(d);
  if (double(i) != d) return false;
  out = i;
  return true;
}
bool dbl2int64(double d, int64_t& out) {
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return false;
  const int64_t i = int64_t(d);
  if (double(i) != d) return false;
  out = i;
  return true;
}

enum e_check { CHECK_ENTIER, CHECK_ENTIERLONG, CHECK_DOUBLE };

// The integer and double checks share one walk over the tags.
void check_number(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc, e_check kind) {
  const int err = kind == CHECK_DOUBLE ? 5 : 3;
  for (;;) {
    switch (*tag) {
      case kr_double:
        if (kind == CHECK_ENTIER) {
          int32_t i;
          if (!dbl2int32(value->d, i)) return locerror(cctx, loc, err);
          value->i = i;
          *tag = kr_entier;
        } else if (kind == CHECK_ENTIERLONG) {
          int64_t l;
          if (!dbl2int64(value->d, l)) return locerror(cctx, loc, err);
          value->l = l;
          *tag = kr_entierlong;
        }
        return;
      case kr_entierlong:
        if (kind == CHECK_ENTIER) {
          if (value->l < INT32_MIN || value->l > INT32_MAX) return locerror(cctx, loc, err);
          value->i = int32_t(value->l);
          *tag = kr_entier;
        } else if (kind == CHECK_DOUBLE) {
          value->d = double(value->l);
          *tag = kr_double;
        }
        return;
      case kr_entier:
        if (kind == CHECK_ENTIERLONG) {
          value->l = value->i;
          *tag = kr_entierlong;
        } else if (kind == CHECK_DOUBLE) {
          value->d = double(value->i);
          *tag = kr_double;
        }
        return;
      case kr_coef:
      case kr_nd_coef: {
        const bool owned = *tag == kr_coef;
        coef c = value->c;
        if (kind == CHECK_DOUBLE) {
          if (!iscoefadbl(c)) {
            clean1(tag, value);
            return locerror(cctx, loc, err);
          }
          const double d = coef2dbl(c);
          if (owned) annulcoef(&c);
          value->d = d;
          *tag = kr_double;
          return;
        }
        if (!iscoefentier(cctx, &c)) {
          clean1(tag, value);
          return locerror(cctx, loc, err);
        }
        const int64_t l = coef2entier(&c);
        if (kind == CHECK_ENTIER && (l < INT32_MIN || l > INT32_MAX)) return locerror(cctx, loc, err);
        if (owned) annulcoef(&c);
        if (kind == CHECK_ENTIER) {
          value->i = int32_t(l);
          *tag = kr_entier;
        } else {
          value->l = l;
          *tag = kr_entierlong;
        }
        return;
      }
      case kr_id_elt_tab_nom: clean1(tag, value); return locerror(cctx, loc, err);
      case kr_opaque:
      case kr_nd_opaque: {
        t_idcommon* o = value->obj;
        const bool owned = *tag == kr_opaque;
        if (kind == CHECK_ENTIER) {
          if (!o || !o->Visinteger()) {
            if (owned) clean1(tag, value);
            return locerror(cctx, loc, err);
          }
          const int32_t i = o->Vgetinteger();
          if (owned) o->Vdelete();
          value->i = i;
          *tag = kr_entier;
        } else if (kind == CHECK_ENTIERLONG) {
          if (!o || !o->Vislonginteger()) {
            clean1(tag, value);
            return locerror(cctx, loc, err);
          }
          const int64_t l = o->Vgetlonginteger();
          if (owned) o->Vdelete();
          value->l = l;
          *tag = kr_entierlong;
        } else {
          if (!o || !o->Visreal()) {
            clean1(tag, value);
            return locerror(cctx, loc, err);
          }
          const double d = o->Vgetdbl();
          clean1(tag, value);
          value->d = d;
          *tag = kr_double;
        }
        return;
      }
      default:
        if (!tree_default2opaque_run(cctx, tag, value) || t_cctx::haveError()) {
          locfallback(cctx, loc, err);
          clean1(tag, value);
          return;
        }
    }
  }
}

}  // namespace

void tree_check_entier_locrun(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc) {
  check_number(cctx, tag, value, loc, CHECK_ENTIER);
}
void tree_check_entierlong_locrun(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc) {
  check_number(cctx, tag, value, loc, CHECK_ENTIERLONG);
}
void tree_check_double_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc) {
  check_number(cctx, tag, value, loc, CHECK_DOUBLE);
}

void tree_check_reel_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc) {
  for (;;) {
    switch (*tag) {
      case kr_double: tree_dbl2coef_run(tag, value); return;
      case kr_entierlong: tree_entierlong2coef_run(cctx, tag, value); return;
      case kr_entier: tree_entier2coef_run(tag, value); return;
      case kr_coef:
      case kr_nd_coef:
        if (iscoefadbl(value->c)) return;
        clean1(tag, value);
        return locerror(cctx, loc, 5);
      case kr_id_elt_tab_nom: clean1(tag, value); return locerror(cctx, loc, 5);
      case kr_opaque:
      case kr_nd_opaque: {
        t_idcommon* o = value->obj;
        if (!o || !o->Visreal() || (o->getFlag() != IDF_SERIE && o->getFlag() != IDF_CONSTANTE)) {
          clean1(tag, value);
          return locerror(cctx, loc, 5);
        }
        auto* idc = static_cast<t_idcoef*>(o);
        if (*tag == kr_opaque) {
          value->c = idc->movecoef();
          o->Vdelete();
          *tag = kr_coef;
        } else {
          value->c = idc->getcoef();
          *tag = kr_nd_coef;
        }
        return;
      }
      default:
        if (!tree_default2opaque_run(cctx, tag, value) || t_cctx::haveError()) {
          clean1(tag, value);
          locfallback(cctx, loc, 5);
          return;
        }
    }
  }
}

// ---------------------------------------------------------------- operand requirements

namespace {
bool isobject(absrun_enum t) { return t == kr_opaque || t == kr_nd_opaque; }
}  // namespace

namespace {
// Numbers become coefficients, coefficients and objects pass; anything else is
// turned into an object or refused with the caller's error number.
void operation_coef_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, int error) {
  for (;;) {
    switch (*tag) {
      case kr_coef:
      case kr_nd_coef:
      case kr_opaque:
      case kr_nd_opaque: return;
      case kr_double:
      case kr_entierlong:
      case kr_entier: number2coef(cctx, tag, value); return;
      case kr_end: zlk_runerror(cctx, 102); return;
      default:
        if (!tree_default2opaque_run(cctx, tag, value)) return fallback_error(cctx, error);
        if (t_cctx::haveError()) return;
    }
  }
}
}  // namespace

void tree_operation_coef_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  operation_coef_run(cctx, tag, value, 19);
}

void tree_operation_tabnum_coef_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  operation_coef_run(cctx, tag, value, 17);
}

namespace {
// A number coefficient or an object holding one, as a coefficient slot; series refused.
void coefnum(t_cctx* cctx, absrun_enum* tag, absrun_data* value, int err, const char* function) {
  switch (*tag) {
    case kr_coef:
    case kr_nd_coef:
      if (coef_idflag(value->c) == IDF_SERIE) {
        clean1(tag, value);
        zlk_runerror(cctx, err);
      }
      return;
    case kr_opaque:
    case kr_nd_opaque: {
      t_idcommon* o = value->obj;
      if (!o || (o->getFlag() != IDF_SERIE && o->getFlag() != IDF_CONSTANTE) || !o->Visrealorcplx()) {
        clean1(tag, value);
        zlk_runerror(cctx, err);
        return;
      }
      auto* idc = static_cast<t_idcoef*>(o);
      if (*tag == kr_opaque) {
        value->c = idc->movecoef();
        o->Vdelete();
        *tag = kr_coef;
      } else {
        value->c = idc->getcoef();
        *tag = kr_nd_coef;
      }
      return;
    }
    default: tree_runiceerror(1, function, "eparam", *tag);
  }
}
}  // namespace

void tree_operation_coefnum_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  tree_operation_coef_run(cctx, tag, value);
  if (t_cctx::haveError()) return;
  coefnum(cctx, tag, value, 68, "tree_operation_coefnum_run");
}

void tree_operation_tabnum_coefnum_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  tree_operation_tabnum_coef_run(cctx, tag, value);
  if (t_cctx::haveError()) return;
  if ((*tag == kr_coef || *tag == kr_nd_coef) && coef_idflag(value->c) == IDF_SERIE) {
    clean1(tag, value);
    zlk_runerror(cctx, 287);
  }
}

namespace {
// Converts the slot until it holds an object, which `accept` must take; anything
// else is error err with the slot freed. `refused` reports the tags that fail
// before any conversion (true when it did).
template <class Accept, class Refused>
void require_object(t_cctx* cctx, absrun_enum* tag, absrun_data* value, int err, Accept accept, Refused refused) {
  for (;;) {
    if (refused()) return;
    if (isobject(*tag)) {
      if (value->obj && accept(value->obj)) return;
      clean1(tag, value);
      return zlk_runerror(cctx, err);
    }
    if (!tree_default2opaque_run(cctx, tag, value) || t_cctx::haveError()) {
      fallback_error(cctx, err);
      clean1(tag, value);
      return;
    }
  }
}
}  // namespace

// A real numerical vector, or a constant holding a real number.
void tree_operation_tabnum_coef_reel_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  require_object(
      cctx, tag, value, 24,
      [](const t_idcommon* o) {
        return idflag_isrealvec(o->getFlag()) || (o->getFlag() == IDF_CONSTANTE && o->Visreal());
      },
      [] { return false; });
}

void tree_operation_tabnum_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  require_object(cctx, tag, value, 36, zlk_id_isvecnum, [&] {
    if (*tag == kr_end) {
      zlk_runerror(cctx, 102);
      return true;
    }
    if (*tag != kr_id_elt_tab_nom) return false;
    clean1(tag, value);
    zlk_runerror(cctx, 36);
    return true;
  });
}

bool tree_try_operation_tab_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  for (;;) {
    if (*tag == kr_dettableau) {
      *tag = value->dettab.owned ? kr_opaque : kr_nd_opaque;
      value->obj = value->dettab.tab;
      return true;
    }
    if (isobject(*tag)) return value->obj && value->obj->getFlag() == IDF_TABLEAU;
    if (!tree_default2opaque_run(cctx, tag, value)) return false;
  }
}

void tree_operation_tab_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  for (;;) {
    if (*tag == kr_id_elt_tab_nom) {
      zlk_runerror(cctx, 52, value->elt->buildnameinternal());
      clean1(tag, value);
      return;
    }
    if (isobject(*tag)) {
      if (value->obj && value->obj->getFlag() == IDF_TABLEAU) return;
      clean1(tag, value);
      return zlk_runerror(cctx, 51);
    }
    if (*tag == kr_dettableau) {
      tree_try_operation_tab_run(cctx, tag, value);
      continue;
    }
    if (!tree_default2opaque_run(cctx, tag, value) || t_cctx::haveError()) {
      fallback_error(cctx, 51);
      clean1(tag, value);
      return;
    }
  }
}

void tree_operation_tab_or_tabnum_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  for (;;) {
    if (*tag == kr_id_elt_tab_nom) {
      clean1(tag, value);
      return zlk_runerror(cctx, 62);
    }
    if (isobject(*tag)) {
      if (value->obj && (value->obj->getFlag() == IDF_TABLEAU || zlk_id_isvecnum(value->obj))) return;
      return zlk_runerror(cctx, 62);
    }
    if (*tag == kr_dettableau) {
      tree_try_operation_tab_run(cctx, tag, value);
      continue;
    }
    if (!tree_default2opaque_run(cctx, tag, value) || t_cctx::haveError()) return fallback_error(cctx, 62);
  }
}

bool tree_try_operation_chaine_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  for (;;) {
    if (isobject(*tag)) return value->obj && value->obj->Visconvertibletochar();
    if (!tree_default2opaque_run(cctx, tag, value)) return false;
  }
}

void tree_operation_chaine_locrun(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc) {
  if (tree_try_operation_chaine_run(cctx, tag, value)) return;
  clean1(tag, value);
  locerror(cctx, loc, 1);
}

// ---------------------------------------------------------------- variables by name

namespace {
t_idcommon* ref_idc(absrun_data* value) { return value->elt->getidc(); }
}  // namespace

bool tree_try_var_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (*tag == kr_id_elt_tab_nom) tree_crevar_run(cctx, tag, value);
  switch (*tag) {
    case kr_id_elt_tab:
    case kr_id_elt_tab_val_nd: {
      t_idcommon* o = ref_idc(value);
      if (!o || o->getFlag() != IDF_VARIABLE) return false;
      clean1(tag, value);
      value->obj = o;
      *tag = kr_nd_opaque;
      return true;
    }
    case kr_nd_opaque: return value->obj && value->obj->getFlag() == IDF_VARIABLE;
    default: return false;
  }
}

void tree_var_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (tree_try_var_run(cctx, tag, value)) return;
  if (*tag == kr_id_elt_tab || *tag == kr_nd_opaque) {
    t_idcommon* o = *tag == kr_id_elt_tab ? ref_idc(value) : value->obj;
    if (o && o->getFlag() == IDF_SERIE) {
      if (t_variable* v = tree_serie_monomial_x1(cctx, o)) {
        clean1(tag, value);
        value->obj = v;
        *tag = kr_nd_opaque;
        return;
      }
    }
  }
  clean1(tag, value);
  zlk_runerror(cctx, 63);
}

bool tree_try_check_tabvar_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (*tag != kr_id_elt_tab && *tag != kr_id_elt_tab_val_nd) return false;
  t_id_elt* ref = value->elt;
  t_idcommon* o = ref->getidc();
  if (o && o->getFlag() == IDF_TABVAR) {
    delete ref;
    value->obj = o;
    *tag = kr_nd_opaque;
    return true;
  }
  t_idcommon* named = zlk_ids2idc(ref->getSyntax());
  if (!o && named && named->getFlag() == IDF_TABVAR) {
    t_idcommon* sub = s_tabvar_extract ? s_tabvar_extract(cctx, named, ref) : nullptr;
    delete ref;
    value->obj = sub;
    *tag = kr_opaque;
    return sub != nullptr;
  }
  return false;
}

void tree_check_variable_or_tabvar_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (!tree_try_check_tabvar_existant_run(cctx, tag, value)) tree_var_run(cctx, tag, value);
}

void tree_check_var_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (*tag == kr_id_elt_tab) {
    t_idcommon* o = ref_idc(value);
    clean1(tag, value);
    if (o && o->getFlag() == IDF_VARIABLE) {
      value->obj = o;
      *tag = kr_nd_opaque;
      return;
    }
    return zlk_runerror(cctx, 63);
  }
  clean1(tag, value);
  zlk_runerror(cctx, 63);
}

void tree_check_tabvar_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (*tag == kr_id_elt_tab) {
    t_idcommon* o = ref_idc(value);
    if (o && o->getFlag() == IDF_TABVAR) {
      clean1(tag, value);
      value->obj = o;
      *tag = kr_nd_opaque;
      return;
    }
    zlk_runerror(cctx, 54, value->elt->buildnameinternal());
    clean1(tag, value);
    return;
  }
  clean1(tag, value);
  zlk_runerror(cctx, 54, "");
}

void tree_check_ser_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (*tag != kr_id_elt_tab && *tag != kr_id_elt_tab_val_nd && *tag != kr_id_elt_tab_nom) {
    clean1(tag, value);
    return zlk_runerror(cctx, 31, "");
  }
  t_idcommon* o = zlk_ids2idc(value->elt->getSyntax());
  if (o && o->getFlag() == IDF_SERIE) {
    clean1(tag, value);
    value->obj = o;
    *tag = kr_nd_opaque;
    return;
  }
  if (!o)
    zlk_runerror(cctx, 31, value->elt->getSyntax().getName());
  else
    zlk_runerror(cctx, 31, o->getName() ? o->getName() : "");
}

// A truncation list named by an existing identifier, borrowed from it.
void tree_check_tronc_existant_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (*tag != kr_id_elt_tab && *tag != kr_id_elt_tab_val_nd && *tag != kr_id_elt_tab_nom) {
    clean1(tag, value);
    return zlk_runerror(cctx, 42);
  }
  t_idcommon* o = zlk_ids2idc(value->elt->getSyntax());
  if (o && (o->getFlag() == IDF_TRONC || o->getFlag() == IDF_TRMON)) {
    // a monomial truncation's list reads as well as a degree truncation
    clean1(tag, value);
    value->p = zlk_tronc_gettroncature(static_cast<t_tronc*>(o));
    *tag = o->getFlag() == IDF_TRONC ? kr_nd_troncature : kr_nd_trmon;
    return;
  }
  if (o) return zlk_runerror(cctx, 15, o->getName() ? o->getName() : "");
  zlk_runerror(cctx, 15, value->elt->getSyntax().getName());
  clean1(tag, value);
}

// ---------------------------------------------------------------- index ranges

void tree_bornetabisole_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc) {
  if (isobject(*tag) && value->obj && idflag_isrealvec(value->obj->getFlag())) return;
  tree_check_entier_locrun(cctx, tag, value, loc);
  if (t_cctx::haveError()) return;
  const int32_t i = value->i;
  value->borne = tabnum_borne{i, i, 1, 0};
  *tag = kr_tabnum_borne;
}

void tree_file_action_borne_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  tabnum_borne& b = value->borne;
  const bool firstok = b.first == INT32_MIN || b.first > 0;
  const bool lastok = b.last == INT32_MIN || b.last > 0;
  if (!firstok || !lastok || b.step <= 0)
    zlk_runerror(cctx, 122);
  else if (b.last != INT32_MIN && b.last < b.first)
    zlk_runerror(cctx, 123);
  if (b.first == INT32_MIN) b.first = 1;
  if (b.last == INT32_MIN) b.last = -1;
}

// ---------------------------------------------------------------- assignment

void tree_affect_run_an(t_cctx* cctx, absrun_enum* tag, absrun_data* value, t_idcommon*& out) {
  out = nullptr;
  for (;;) {
    switch (*tag) {
      case kr_end: zlk_runerror(cctx, 101); return;
      case kr_boolean: zlk_runerror(cctx, 551); return;
      case kr_trmon:
        out = trmonid_create(nullptr, static_cast<troncature*>(value->p));
        absrun_setend(*tag, *value);
        return;
      case kr_troncature:
        out = new t_tronc(nullptr, static_cast<troncature*>(value->p));
        absrun_setend(*tag, *value);
        return;
      case kr_dettableau: {
        t_idcommon* a = value->dettab.tab;
        out = value->dettab.owned ? a : a->Vcopy();
        absrun_setend(*tag, *value);
        return;
      }
      case kr_id_elt_tab_val_nd:
        out = value->elt->getandcopyvalue(cctx);
        clean1(tag, value);
        return;
      case kr_opaque:
        out = value->obj;
        absrun_setend(*tag, *value);
        return;
      case kr_nd_opaque: out = value->obj->Vgetandcopyvalue(cctx); return;
      default:
        if (!tree_default2opaque_run(cctx, tag, value)) tree_runiceerror(1, "tree_affect_run_an", "eparam1", *tag);
        if (t_cctx::haveError()) return;
    }
  }
}

void tree_affect_run(t_cctx* cctx, absrun_enum* desttag, absrun_data* destvalue, absrun_enum* srctag,
                     absrun_data* srcvalue) {
  t_idcommon* o = nullptr;
  tree_affect_run_an(cctx, srctag, srcvalue, o);
  if (t_cctx::haveError()) {
    if (o) o->Vdelete();
    // the target's reference is not handed to an assignment: it goes now
    if (*desttag == kr_id_elt_tab || *desttag == kr_id_elt_tab_val_nd || *desttag == kr_id_elt_tab_nom)
      tree_run_ncleanres(desttag, destvalue, 1);
    return;
  }
  switch (*desttag) {
    case kr_id_elt_tab:
    case kr_id_elt_tab_val_nd:
    case kr_id_elt_tab_nom:
      if (affect_elt_idcommon_dispose(cctx, destvalue->elt, o)) *desttag = kr_id_elt_tab;
      return;
    case kr_coef:
    case kr_opaque:
    case kr_nd_opaque:
      if (o) o->Vdelete();
      zlk_runerror(cctx, 99);
      return;
    default: tree_runiceerror(1, "tree_affect_run", "eres0", *desttag);
  }
}

// ---------------------------------------------------------------- identifiers in use

namespace {
t_ids_inuse& inuse(t_cctx* cctx) { return tree_run_getpile(cctx)->inuse; }
}  // namespace

void tree_run_addIdUsed(t_cctx* cctx, const t_id_elt* elt) { inuse(cctx).addIdUsed(elt); }
unsigned tree_get_IdUsed(t_cctx* cctx) { return inuse(cctx).getIdUsed(); }
void tree_set_IdUsed(t_cctx* cctx, unsigned n) { inuse(cctx).setIdUsed(n); }

int tree_run_canaffect(t_cctx* cctx, t_id_elt* elt) {
  for (const elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous) {
    if (p->inuse.find(elt)) {
      zlk_runerror(cctx, 98, elt->buildnameinternal());
      return 0;
    }
  }
  if (t_idcommon* s = cctx->getPrivateSessionOcas(); s && s == elt->getidc()) {
    zlk_runerror(cctx, 98, elt->buildnameinternal());
    return 0;
  }
  return 1;
}

int tree_run_canbedelete(t_cctx* cctx, t_genarbre<t_idcommon*>* node) {
  for (const elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous) {
    if (p->inuse.find(node)) {
      zlk_runerror(cctx, 97, node->getName());
      return 0;
    }
  }
  if (t_idcommon* s = cctx->getPrivateSessionOcas(); s && s == node->getData()) {
    zlk_runerror(cctx, 97, node->getName());
    return 0;
  }
  return 1;
}

bool tree_int_canbedelete_checkdep(t_genarbre<t_idcommon*>* root, const t_idcommon* candidate) {
  auto dep = [candidate](t_idcommon* id) { return id->getFlag() == IDF_MACROARG && id->Vdependon(candidate); };
  return zlk_genarbre_forall_stopontrue(root, dep);
}

bool tree_return_checkdep(const absrun_enumdata& v, const t_idcommon* id) {
  if (v.tag == kr_opaque || v.tag == kr_nd_opaque) return v.data.obj && v.data.obj->Vdependon(id);
  if (v.tag == kr_list_detidc) {
    const auto* l = static_cast<const t_vectorptr<t_detidcommon*>*>(v.data.p);
    for (uint64_t k = 0; l && k < l->getsize(); ++k) {
      const t_detidcommon* d = (*l)[k];
      if (d && d->getIdc() && d->getIdc()->Vdependon(id)) return true;
    }
  }
  return false;
}

t_fileio*& tree_file_double() { return s_file_double; }

void tree_close_file_double() {
  if (!s_file_double) return;
  filerw_close(s_file_double);
  s_file_double->Vdelete();
  s_file_double = nullptr;
}

void tree_run_settabvar_extract(t_tabvar_extract_fn fn) { s_tabvar_extract = fn; }

// The name becomes a series variable; the new reference is recorded in use.
void tree_crevar_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  t_id_elt* ref = value->elt;
  t_identificateur_syntaxe& ids = ref->getSyntax();
  t_arbreid* node = insere_elt_arbre_id(cctx, ids.getName(), 2, nullptr, ids.getInsertTree());
  if (!node) {
    zlk_runerror(cctx, 86, ids.getName());
    return;
  }
  ids.setName(node->getName());
  ids.setNode(node);
  *tag = kr_id_elt_tab;
  tree_run_addIdUsed(cctx, ref);
}

void tree_run_init() {
  tree_close_file_double();
  add_functions_registered_canaffect(tree_run_canaffect);
  add_functions_registered_candelete_arbre(tree_run_canbedelete);
}

void tree_run_reset() { tree_close_file_double(); }

