// The script forms of arrays: declarations with their dimension ranges, the
// bracketed literal, and the size and bounds of a dimension.
#include "language/commands/cmd_tableau.h"
#include <cstdlib>
#include <vector>
#include "coef/coefutil.h"
#include "language/commands/cmd_lists.h"
#include "language/frontend/tree_object.h"
#include "language/interp/arbreid.h"
#include "language/interp/tree_int.h"
#include "numbers/modes/modes.h"
#include "numeric/arrays/arrays.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"

// One pending declaration: the reference, its array dimensions and, for
// vectors, the dimension of each vector.
struct list_declare_tabnum {
  t_id_elt* ref;
  list_dim_tab* dims;
  int32_t ndim;
  list_dim_tab* vdims;
  int32_t nvdim;
  list_declare_tabnum* next;
};

void delete_list_declare_tabnum(list_declare_tabnum* l) {
  while (l) {
    list_declare_tabnum* n = l->next;
    delete l->ref;
    delete_dim_tab(l->dims);
    delete_dim_tab(l->vdims);
    free(l);
    l = n;
  }
}

namespace {

// A list of declarations released however the statement ends, memory
// refused too (error 436), unless handed on.
class t_declarelist {
 public:
  explicit t_declarelist(list_declare_tabnum* l) : m_list(l) {}
  ~t_declarelist() { delete_list_declare_tabnum(m_list); }
  t_declarelist(const t_declarelist&) = delete;
  t_declarelist& operator=(const t_declarelist&) = delete;
  list_declare_tabnum* get() const { return m_list; }
  list_declare_tabnum* take() {
    list_declare_tabnum* l = m_list;
    m_list = nullptr;
    return l;
  }

 private:
  list_declare_tabnum* m_list;
};

// The record's array dimensions, handed to the array made of them, which
// releases them whether it is made or not.
list_dim_tab* takedims(list_declare_tabnum* d) {
  list_dim_tab* dims = d->dims;
  d->dims = nullptr;
  return dims;
}

// One vector of the record's vector dimension, through the kind's creation by
// dimension for the current numeric mode; a kind without one is error 516.
t_idcommon* declare_vector(t_cctx* cctx, const list_declare_tabnum* d, short flag) {
  const t_eModeNum mode = cctx->getModenum();
  if (!zlk_id_vtable_cancreatedim(flag, mode)) {
    zlk_runerror(cctx, 516, idflag_iscplxvec(flag) ? "vnumC" : "vnumR", modenum_getname(mode));
    return nullptr;
  }
  return g_zlk_id_vtable[flag].createdim[mode](nullptr, flag, d->nvdim, copy_dim_tab(d->vdims));
}

// The object a record declares: an array of generic elements (flags 7 and 8),
// an array of vectors of the kind, or one vector.
t_idcommon* declare_object(t_cctx* cctx, list_declare_tabnum* d, short flag) {
  if (flag == IDF_TABLEAU || flag == IDF_TABVAR) {
    return creeinit_tab(flag, nullptr, d->ndim, takedims(d), flag == IDF_TABVAR ? tabvar_eltbytes() : 0);
  }
  if (d->ndim == 0) return declare_vector(cctx, d, flag);
  // the array and all its vectors are checked as one request
  uint64_t perelt = 0;
  if (d->nvdim == 1 && d->vdims->last > 0 && zlk_id_vtable_cancreatedim(flag, cctx->getModenum()))
    perelt = zlk_vecnum_requestbytes(flag, (uint64_t)d->vdims->last);
  t_tableau* t = creeinit_tab(IDF_TABLEAU, nullptr, d->ndim, takedims(d), perelt);
  try {
    for (list_elt_tab* e = t ? t->getelts() : nullptr; e; e = e->next) {
      t_idcommon* v = declare_vector(cctx, d, flag);
      if (!v) {
        t->Vdelete();
        return nullptr;
      }
      init_elt_tab_idc(t, v, e);
    }
  } catch (...) {
    t->Vdelete();
    throw;
  }
  return t;
}

}  // namespace

bool run_list_declare_tabnum(t_cctx* cctx, list_declare_tabnum* list, short flag) {
  t_declarelist held(list);
  bool ok = true;
  for (list_declare_tabnum* d = list; d && ok; d = d->next) {
    // A name given again later is reported, this item is still declared and
    // the statement stops after it.
    for (const list_declare_tabnum* o = d->next; o; o = o->next)
      if (zlk_ids_cmpeq(*d->ref, *o->ref)) {
        zlk_runerror(cctx, 527, d->ref->getSyntax().getName());
        ok = false;
        break;
      }
    if (d->ndim > TABLEAU_MAXDIM) {
      zlk_runerror(cctx, 94, d->ndim);
      ok = false;
      break;
    }
    t_idcommon* t = declare_object(cctx, d, flag);
    if (!t) {
      ok = false;
      break;
    }
    if (!affect_elt_idcommon_dispose(cctx, d->ref, t)) {
      if (!zlk_errorflag()) zlk_runerror(cctx, 37, d->ref->getSyntax().getName());
      ok = false;
    } else if (flag == IDF_TABVAR) {
      // the elements are named after the array, which now has its name
      t_idcommon* named = zlk_ids2idc(d->ref->getSyntax());
      if (named && named->getFlag() == IDF_TABVAR) tabvar(cctx, static_cast<t_tableau*>(named));
    }
  }
  return ok;
}

namespace {

void free_dims(absrun_data* value) { delete_dim_tab(static_cast<list_dim_tab*>(value->p)); }
void free_declare(absrun_data* value) { delete_list_declare_tabnum(static_cast<list_declare_tabnum*>(value->p)); }
void free_dettab(absrun_data* value) {
  if (value->dettab.owned && value->dettab.tab) value->dettab.tab->Vdelete();
}

// first:last or first:last:step.
void tree_dimension_tab_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const bool hasstep = lpara_getitem(node->children, 3) && tag[2] == kr_entier;
  const int32_t first = value[0].i, last = value[1].i, step = hasstep ? value[2].i : 1;
  tree_run_ncleanres(tag, value, hasstep ? 3 : 2);
  if (step <= 0) return zlk_runlocerror(cctx, node->loc, 390, step);
  if (last < first) return zlk_runlocerror(cctx, node->loc, 123);
  if ((int64_t)first + (int64_t)step * (((int64_t)last - first) / step) != last)
    return zlk_runlocerror(cctx, node->loc, 564);
  value->p = cree_dim_tab(first, last, step, nullptr);
  *tag = kr_list_dim_tab;
}

void tree_liste_dimension_tab_int(t_cctx* c, int i, treeabs* n) { tree_cmd_linklist<list_dim_tab>(c, i, n, kr_list_dim_tab); }
void tree_list_declare_tabnum_int(t_cctx* c, int i, treeabs* n) {
  tree_cmd_linklist<list_declare_tabnum>(c, i, n, kr_list_declare_tabnum);
}

// One declared name: name only, name[d], name([v]) or name[d]([v]).
void tree_list_declare_tab_elt_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_typedargs(cctx, index, node, tag, value)) return;
  const int n = value[0].i;
  const bool isref = n >= 1 && (tag[1] == kr_id_elt_tab || tag[1] == kr_id_elt_tab_nom);
  const bool dimsok = n < 2 || tag[2] == kr_list_dim_tab || (n == 3 && tag[2] == kr_end);
  if (n < 1 || n > 3 || !isref || !dimsok || (n == 3 && tag[3] != kr_list_dim_tab)) {
    // the grammar builds no other shape
    tree_run_ncleanres(tag + 1, value + 1, n);
    absrun_setend(tag[0], value[0]);
    return zlk_runlocerror(cctx, node->loc, 610);
  }
  list_declare_tabnum* d = nullptr;
  tree_cmd_guarded(tag + 1, value + 1, n,
                   [&] { d = static_cast<list_declare_tabnum*>(zlk_calloc(1, sizeof(list_declare_tabnum))); });
  d->ref = value[1].elt;
  if (n >= 2 && tag[2] == kr_list_dim_tab) d->dims = static_cast<list_dim_tab*>(value[2].p);
  if (n == 3) d->vdims = static_cast<list_dim_tab*>(value[3].p);
  for (const list_dim_tab* p = d->dims; p; p = p->next) ++d->ndim;
  for (const list_dim_tab* p = d->vdims; p; p = p->next) ++d->nvdim;
  for (int k = 1; k <= n; ++k) absrun_setend(tag[k], value[k]);
  value[0].p = d;
  tag[0] = kr_list_declare_tabnum;
}

void declare_tabnum(t_cctx* cctx, int index, treeabs* node, short flag) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  if (*tag != kr_list_declare_tabnum) return tree_run_ncleanres(tag, value, 1);
  auto* list = static_cast<list_declare_tabnum*>(value->p);
  absrun_setend(*tag, *value);
  run_list_declare_tabnum(cctx, list, flag);
}
// "pt p, q[1:3];": a declared type's objects, or arrays of them, in the shapes
// its registration allows; an array's elements are each a new object of the
// type. A type of vectors declares its vectors as vnumR does.
void tree_declaretype_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  const char* type = tag[0] == kr_nd_opaque && value[0].obj ? tree_object_text(value[0].obj) : nullptr;
  absrun_setend(tag[0], value[0]);
  if (tag[1] != kr_list_declare_tabnum) {
    tree_run_ncleanres(tag + 1, value + 1, 1);
    return zlk_runerror(cctx, 556, type ? type : "");
  }
  t_declarelist list(static_cast<list_declare_tabnum*>(value[1].p));
  absrun_setend(tag[1], value[1]);
  if (!type || !zlk_declaretype_find(cctx, type)) return zlk_runerror(cctx, 556, type ? type : "");
  const short flag = short(zlk_declaretype_getflag(cctx, type));
  for (const list_declare_tabnum* d = list.get(); d; d = d->next)
    if (!zlk_declaretype_allows(cctx, type, d->ndim > 0, d->nvdim > 0)) return zlk_runerror(cctx, 555, type);
  // a type that takes a vector size is a kind of vectors
  if (zlk_declaretype_allows(cctx, type, false, true)) {
    run_list_declare_tabnum(cctx, list.take(), flag);
    return;
  }
  for (list_declare_tabnum* d = list.get(); d && !zlk_errorflag(); d = d->next) {
    bool twice = false;
    for (const list_declare_tabnum* o = d->next; o && !twice; o = o->next) twice = zlk_ids_cmpeq(*d->ref, *o->ref);
    if (twice) {
      zlk_runerror(cctx, 527, d->ref->getSyntax().getName());
      break;
    }
    if (d->ndim > TABLEAU_MAXDIM) {
      zlk_runerror(cctx, 94, d->ndim);
      break;
    }
    t_idcommon* obj = nullptr;
    if (d->ndim == 0) {
      obj = g_zlk_id_vtable[flag].create(const_cast<char*>(d->ref->getSyntax().getName()), flag);
      if (obj) obj->setName(nullptr);
    } else {
      t_tableau* t = creeinit_tab(IDF_TABLEAU, nullptr, d->ndim, takedims(d), 0);
      try {
        for (list_elt_tab* e = t ? t->getelts() : nullptr; e; e = e->next) {
          t_idcommon* v = g_zlk_id_vtable[flag].create(nullptr, flag);
          if (!v) {
            t->Vdelete();
            t = nullptr;
            break;
          }
          init_elt_tab_idc(t, v, e);
        }
      } catch (...) {
        t->Vdelete();
        throw;
      }
      obj = t;
    }
    if (!obj) break;
    if (!affect_elt_idcommon_dispose(cctx, d->ref, obj) && !zlk_errorflag())
      zlk_runerror(cctx, 37, d->ref->getSyntax().getName());
  }
}

template <short FLAG>
void tree_declare_tabnum_int(t_cctx* cctx, int index, treeabs* node) {
  declare_tabnum(cctx, index, node, FLAG);
}
// vnumR and vnumC declare vectors of the current numeric mode's kinds.
template <bool COMPLEX>
void tree_declare_vecnum_int(t_cctx* cctx, int index, treeabs* node) {
  declare_tabnum(cctx, index, node, COMPLEX ? modenum_gettabnumcompl(cctx) : modenum_gettabnumreel(cctx));
}

// ---- the literal ----

// One item: of a plain literal (0), of a vnumR literal (1) or of a vnumC one (2).
template <int TYPED>
void tree_settabvnumdata_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  tree_operande2opaque_run(cctx, tag, value);
  if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 1);
  t_idcommon* o = value->obj;
  // A variable's copy is the variable itself, which its table owns and names:
  // the array holds its value, the series, instead.
  if (o->getFlag() == IDF_VARIABLE)
    o = o->Vgetandcopyvalue(cctx);
  else if (*tag != kr_opaque)
    o = o->Vcopy();
  absrun_setend(*tag, *value);
  const short kind = TYPED == 0   ? IDF_TABLEAU
                     : TYPED == 1 ? modenum_gettabnumreel(cctx)
                                  : modenum_gettabnumcompl(cctx);
  dettableau r = cree_tab_elt(o, kind);
  if (!r.tab) return;
  value->dettab.tab = r.tab;
  value->dettab.owned = r.temporary;
  *tag = kr_dettableau;
}

template <bool BESIDE>
void tree_settabvnumjoin_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_typedargs(cctx, index, node, tag, value)) return;
  const int n = value[0].i;
  dettableau acc{nullptr, 0};
  int k = 1;
  // the items are joined all at once: a long literal stays linear
  std::vector<dettableau> items;
  try {
    items.reserve(n);
  } catch (...) {
    // memory refused (error 436): the items are still the slots'
    tree_run_ncleanres(tag + 1, value + 1, n);
    throw;
  }
  for (; k <= n && tag[k] == kr_dettableau; ++k) {
    items.push_back(dettableau{static_cast<t_tableau*>(value[k].dettab.tab), value[k].dettab.owned});
    absrun_setend(tag[k], value[k]);
  }
  if (tree_cmd_stopped(cctx)) {
    for (dettableau& d : items)
      if (d.temporary && d.tab) d.tab->Vdelete();
    k = 1;
  } else {
    acc = BESIDE ? cree_tab_colonnes(items.data(), int(items.size()))
                 : cree_tab_lignes(items.data(), int(items.size()));
  }
  tree_run_ncleanres(tag + k, value + k, n - k + 1);
  if (zlk_errorflag() || k <= n) {
    if (acc.temporary && acc.tab) acc.tab->Vdelete();
    return absrun_setend(tag[0], value[0]);
  }
  value[0].dettab.tab = acc.tab;
  value[0].dettab.owned = acc.temporary;
  tag[0] = kr_dettableau;
}

// vnumR[...] and vnumC[...]: a literal of one vector is that vector.
void tree_setvnumR_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (*tag != kr_dettableau) return;
  auto* t = static_cast<t_tableau*>(value->dettab.tab);
  list_elt_tab* e = t ? t->getelts() : nullptr;
  if (!e || e->next) return;
  const bool owned = value->dettab.owned != 0;
  t_idcommon* v = owned ? tableau_movedata(e, true) : e->data->Vcopy();
  if (owned) t->Vdelete();
  absrun_setend(*tag, *value);
  v->Vupdatename(nullptr);
  value->obj = v;
  *tag = kr_opaque;
}

// ---- size and bounds ----

void tree_size_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const bool hasdim = lpara_getitem(node->children, 2) && tag[1] == kr_entier;
  const int dim = hasdim ? value[1].i : 1;
  if (hasdim) absrun_setend(tag[1], value[1]);
  int r = -1;
  if (*tag == kr_coef || *tag == kr_nd_coef) {
    if (hasdim)
      zlk_runerror(cctx, 22);
    else
      r = (int)coeffs_count(&value->c);
  } else {
    if (*tag == kr_id_elt_tab_nom) tree_crevar_run(cctx, tag, value);
    if (!zlk_errorflag()) tree_operande2opaque_run(cctx, tag, value);
    if (!zlk_errorflag()) {
      if (*tag != kr_opaque && *tag != kr_nd_opaque)
        zlk_runerror(cctx, 610);
      else if (!value->obj)
        zlk_runerror(cctx, 102);
      else
        r = value->obj->Vsize(hasdim ? 1 : 0, dim);
    }
  }
  tree_run_ncleanres(tag, value, 1);
  if (zlk_errorflag()) return;
  value->w[0] = 0;
  value->i = r;
  *tag = kr_entier;
}

template <bool SUP>
void tree_bound_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const int dim = value[1].i;
  absrun_setend(tag[1], value[1]);
  tree_operande2opaque_run(cctx, tag, value);
  int r = -1;
  if (!zlk_errorflag() && (*tag == kr_opaque || *tag == kr_nd_opaque) && value->obj)
    r = SUP ? value->obj->Vsup(dim) : value->obj->Vinf(dim);
  tree_run_ncleanres(tag, value, 1);
  if (zlk_errorflag()) return;
  value->w[0] = 0;
  value->i = r;
  *tag = kr_entier;
}

// ---- conversions and selection ----


// A number given where a vector is wanted.
constexpr int ZLK_ERR_NUMBER_NOT_VECTOR = 1508;

// An operand that must be an array of numerical vectors or one vector.
void tree_operation_tab_tabnum_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (*tag != kr_id_elt_tab_nom) tree_operande2opaque_run(cctx, tag, value);
  if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 1);
  const t_idcommon* o = tree_cmd_isobject(*tag) ? value->obj : nullptr;
  const bool ok = o && ((o->getFlag() == IDF_TABLEAU && tableau_havetabnum(static_cast<const t_tableau*>(o))) ||
                        zlk_id_isvecnum(o));
  if (ok) return;
  // a number where a vector is wanted, as evalnum(p, REAL, (x, 2))
  const bool number = o && o->getFlag() == IDF_CONSTANTE;
  tree_run_ncleanres(tag, value, 1);
  zlk_runlocerror(cctx, node->loc, number ? ZLK_ERR_NUMBER_NOT_VECTOR : 256);
}

// vnumtodim(t): an array of vectors, or one vector, as a matrix of numbers.
void tree_vnumtodim_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  t_idcommon* r = nullptr;
  const t_idcommon* o = tree_cmd_isobject(*tag) ? value->obj : nullptr;
  if (o && o->getFlag() == IDF_TABLEAU)
    r = vnum2dimn(cctx, static_cast<const t_tableau*>(o));
  else if (o && zlk_id_isvecnum(o))
    r = static_cast<const t_vecnum*>(o)->Vvnum2dim1();
  else
    zlk_runerror(cctx, 256);
  tree_cmd_setresult(tag, value, 1, r);
}

// transposevnum(t): the vectors of an array of vectors, transposed.
void tree_transposevnum_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  tree_cmd_setresult(tag, value, 1, tabnum_transpose(cctx, static_cast<const t_tableau*>(value->obj)));
}

// select(condition, t): the elements of t whose condition element holds.
void tree_select_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  tree_operande2opaque_run(cctx, tag, value);
  t_idcommon* r = nullptr;
  if (!zlk_errorflag()) {
    if (tree_cmd_isobject(tag[0]) && value[0].obj)
      r = value[1].obj->Vselect(value[0].obj);
    else
      zlk_runerror(cctx, 550);
  }
  tree_run_ncleanres(tag + 1, value + 1, 1);
  tree_cmd_setresult(tag, value, 1, r);
}

// [i, j, ...]: the bounds written, completed later by the array to all its
// dimensions.
void tree_liste_borne_ellipsis_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (*tag == kr_tabnum_borne) {
    value->p = list_tabnum_borne_cree(value->borne, nullptr);
    *tag = kr_list_tabnum_borne_ellipsis;
  } else if (*tag == kr_list_tabnum_borne) {
    *tag = kr_list_tabnum_borne_ellipsis;
  } else {
    tree_run_ncleanres(tag, value, 1);
    zlk_runlocerror(cctx, node->loc, 596);
  }
}

}  // namespace

void tableau_cmd_bind() {
  tree_run_setcleaner(kr_list_dim_tab, free_dims);
  tree_run_setcleaner(kr_list_declare_tabnum, free_declare);
  tree_run_setcleaner(kr_dettableau, free_dettab);
  const t_tree_handler_row rows[] = {
#include "words_handlers_tableau.inc"
  };
  tree_int_sethandlers(rows);
}
