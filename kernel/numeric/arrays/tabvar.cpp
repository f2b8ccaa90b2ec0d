// Variable arrays: registration of type flag 8, naming of the elements after
// the array, extraction through a reference and merging.
#include "numeric/arrays/tabvar.h"
#include <cstring>
#include <string>
#include <vector>
#include "language/interp/arbreid.h"
#include "language/interp/tree_run_names.h"
#include "numeric/arrays/arrays.h"
#include "numeric/arrays/tableau_ops.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "scscp/protocol/scscp_omi.h"
#include "series/values/values.h"

t_idcommon* t_tabvar::Create(char* name) { return new t_tabvar(name); }

// p is trusted only when find succeeds; -1 means absent, since places start at 0.
int32_t t_tabvar::findvar(const t_idcommon* v) const {
  int32_t p = -1;
  return find(v, p) ? p : -1;
}

// An array without elements answers true.
bool t_tabvar::havevalidvar() const {
  for (const list_elt_tab* e = getelts(); e; e = e->next)
    if (!e->data || e->data->getFlag() != IDF_VARIABLE) return false;
  return true;
}

uint64_t tabvar_eltbytes() { return sizeof(t_variable) + sizeof(t_arbreid) + 32; }

// Gives every element that is not yet a variable the one named after the array and its indices:
// element (2,3) of x becomes x_2_3. Elements that already hold a variable keep it, whatever its
// name.
void tabvar(t_cctx* cctx, t_tableau* array) {
  const std::string base = array->getName() ? array->getName() : "";
  for (list_elt_tab* e = array->getelts(); e && !zlk_errorflag(); e = e->next) {
    if (e->data && e->data->getFlag() == IDF_VARIABLE) continue;
    std::string name = base;
    for (const list_indice* i = e->indices; i; i = i->next) name += "_" + std::to_string(i->indice);
    t_variable* v = adrvar(cctx, name.c_str(), 0);
    if (!v) {
      // the name holds another kind of value: it gives way to the variable
      if (recherche_symbole(cctx, name.c_str())) supprime_symbolenom(cctx, name.c_str(), 1);
      v = adrvar(cctx, name.c_str(), 1);
    }
    // When no variable could be obtained the element keeps its old content.
    if (!v) continue;
    // A store into an element of an existing array is announced to its detector first, here as in
    // setselection and setone. Arrays built fresh further down are filled directly.
    e->detector.writeaccess();
    e->data = v;
  }
}

namespace {

// Frees the index list and leaves the data pointer alone: the variable belongs to the identifier
// table, and deleting it here would leave the table with a dangling entry.
void tabvar_delete_elt(list_elt_tab* elt) {
  free_lind(elt->indices);
  elt->indices = nullptr;
}
void tabvar_reset_elt(list_elt_tab* elt) { init_tab_empty(elt); }

// One-range extraction of a one-dimensional variable array.
t_idcommon* extract_range(t_cctx* cctx, t_tableau* t, tabnum_borne b) {
  tabnum_borne r;
  if (!tableau_check_one(t, b, r)) return nullptr;
  // A false flag means the bound names one element, a true one a range. The place is (index -
  // first) / step: with first 1 and step 2, index 5 gives place 2, the third element.
  if (!r.flag) {
    const list_dim_tab* d = t->getdims();
    t_idcommon* v = t->getelt((r.first - d->first) / d->step)->data;
    if (v->getFlag() == IDF_EMPTY) {
      zlk_runerror(cctx, 48);
      return nullptr;
    }
    return v->Vcopy();
  }
  // The list node lives on the stack, so it is good for the duration of this call alone.
  list_tabnum_borne one{r, nullptr};
  return tableau_extract(cctx, t, &one, IDF_TABVAR);
}

t_idcommon* extract_list(t_cctx* cctx, t_tableau* t, list_tabnum_borne* l) {
  int bad = 0;
  list_indice* one = tableau_check_borne_ndim_nelt(t, l, &bad);
  if (zlk_errorflag()) return nullptr;
  if (bad) {
    zlk_runerror(cctx, 60, t->getName() ? t->getName() : "", t->getnbdim());
    return nullptr;
  }
  // A non-null index list means that the ranges select exactly one element. The list is ours to
  // free, on the error path too, which is why it goes right after the lookup.
  if (one) {
    t_idcommon* v = calcul_adr_elt_tab(t, one)->data;
    free_lind(one);
    if (v->getFlag() == IDF_EMPTY) {
      zlk_runerror(cctx, 48);
      return nullptr;
    }
    return v->Vcopy();
  }
  return tableau_extract(cctx, t, l, IDF_TABVAR);
}

}  // namespace

// Installed as the interpreter's extraction function for variable arrays. The cast is unchecked,
// so the array must really be a t_tabvar.
t_idcommon* extract_tabvar(t_cctx* cctx, t_idcommon* array, t_id_elt* ref) {
  return static_cast<t_tabvar*>(array)->extract(cctx, ref->getaccessors(), ref->getcountaccessor());
}

t_idcommon* t_tabvar::extract(t_cctx* cctx, t_accessor* acc, int n) {
  t_tableau* t = this;
  if (n != 1) {
    zlk_runerror(cctx, 620);
    return nullptr;
  }
  switch (acc->getkind()) {
    case t_accessor::k_borne: return extract_range(cctx, t, *acc->getBorne());
    // The ellipsis form must first be accepted by Vsupport_extract; after that it is read as an
    // ordinary list of ranges.
    case t_accessor::k_listborneellipsis:
      if (!t->Vsupport_extract(cctx, acc, 1)) return nullptr;
      [[fallthrough]];
    case t_accessor::k_listborne: return extract_list(cctx, t, acc->getListBorne());
    default: zlk_runerror(cctx, 620); return nullptr;
  }
}

namespace {
// The variables of b, in storage order, into the records the ranges select.
bool setselection(t_tabvar* t, list_tabnum_borne* ranges, const t_tableau* b) {
  // The shapes are compared before the first store, so a mismatch leaves the array unchanged.
  if (!tableau_rangeshape_check(t, ranges, b)) return false;
  list_elt_tab* first = nullptr;
  list_elt_tab* last = nullptr;
  tableau_getfirstlast(t, ranges, first, last);
  const list_elt_tab* src = b->getelts();
  for (list_elt_tab* e = first; e && src; e = e->next) {
    // Storage between first and last also holds elements outside the ranges. Selecting rows 1 to 2
    // and columns 1 to 2 of a 3 by 3 array walks places 0 to 4 and must skip place 2; src advances
    // on a hit alone.
    if (elt_isintabelts(e, ranges)) {
      e->detector.writeaccess();
      e->data = src->data;
      src = src->next;
    }
    // Tested after the store, because last is itself part of the selection.
    if (e == last) break;
  }
  return true;
}

// The variable goes in as it is: variables belong to the identifier table,
// and the variable it replaces stays there.
void setone(list_elt_tab* e, t_accessor* acc, t_idcommon* v) {
  e->detector.writeaccess();
  e->data = v;
  acc->setidc(v);
}
}  // namespace

// Two pairings are accepted: one element with one variable, or a range with a variable array. With
// a borne or list accessor, other pairings whose bounds passed end in error 620.
bool t_tabvar::Vassign(t_cctx* cctx, t_accessor* acc, int n, t_idcommon* value, bool temporary) {
  const bool isvar = value->getFlag() == IDF_VARIABLE;
  const bool isset = value->getFlag() == IDF_TABVAR;
  bool ok = false;
  bool checked = false;  // the bounds passed: a refusal is error 620
  switch (acc->getkind()) {
    case t_accessor::k_borne: {
      tabnum_borne r;
      if (!tableau_check_one(this, *acc->getBorne(), r)) break;
      checked = true;
      list_tabnum_borne one{r, nullptr};
      if (n == 1 && !r.flag && isvar) {
        setone(getelt((r.first - m_dims->first) / m_dims->step), acc, value);
        ok = true;
      } else if (n == 1 && r.flag && isset) {
        ok = setselection(this, &one, static_cast<t_tableau*>(value));
      }
      break;
    }
    case t_accessor::k_listborneellipsis:
      if (!Vsupport_extract(cctx, acc, 1)) break;
      [[fallthrough]];
    case t_accessor::k_listborne: {
      list_tabnum_borne* l = acc->getListBorne();
      int bad = 0;
      list_indice* idx = tableau_check_borne_ndim_nelt(this, l, &bad);
      if (bad) {
        free_lind(idx);
        break;
      }
      checked = true;
      if (idx && n == 1 && isvar) {
        setone(calcul_adr_elt_tab(this, idx), acc, value);
        ok = true;
      } else if (!idx && n == 1 && isset) {
        ok = setselection(this, l, static_cast<t_tableau*>(value));
      }
      free_lind(idx);
      break;
    }
    // The base receives the temporary flag along with the value, so this returns at once and
    // bypasses the release at the end.
    default: return t_tableau::Vassign(cctx, acc, n, value, temporary);
  }
  // An error already raised, for instance by the shape check, is kept and not covered by 620.
  if (checked && !ok && !zlk_errorflag()) zlk_runerror(cctx, 620);
  // A variable stored or refused stays the identifier table's; a variable
  // array handed over goes, its variables with the table.
  if (temporary && !isvar) value->Vdelete();
  return ok;
}

namespace {
// The variable an element stands for: a variable, or a series that is exactly
// one variable; null otherwise.
t_variable* element_variable(t_cctx* cctx, const t_idcommon* v) {
  if (v->getFlag() == IDF_VARIABLE) return static_cast<t_variable*>(const_cast<t_idcommon*>(v));
  if (v->getFlag() == IDF_SERIE) return static_cast<const t_serie*>(v)->check_monomial_x1(cctx);
  return nullptr;
}
}  // namespace

// A source that is not an array, or an element that is not a variable, is
// refused with 677 before anything is built.
t_idcommon* t_tabvar::CreateSetFromDim(short, t_cctx* cctx, t_idcommon* src, bool srctemporary) {
  const bool isarray = src->getFlag() == IDF_TABLEAU || src->getFlag() == IDF_TABVAR;
  const t_tableau* s = isarray ? static_cast<const t_tableau*>(src) : nullptr;
  std::vector<t_variable*> vars;
  for (const list_elt_tab* e = s ? s->getelts() : nullptr; e; e = e->next) {
    t_variable* v = element_variable(cctx, e->data);
    // Stopping early leaves vars shorter than the source, which the size comparison below turns
    // into error 677.
    if (!v) break;
    vars.push_back(v);
  }
  t_tabvar* r = nullptr;
  if (!s || (int32_t)vars.size() != s->getSize()) {
    zlk_runerror(cctx, 677);
  } else {
    r = new t_tabvar(nullptr);
    // The dimensions are copied because the result needs its own list once a temporary source is
    // dropped.
    r->setdims(s->getnbdim(), copy_dim_tab(s->getdims()));
    r->init();
    for (int32_t k = 0; k < r->getSize(); ++k) r->getelt(k)->data = vars[k];
  }
  // Runs on success and refusal alike, and only after the last read of the source. The collected
  // variables outlive it, being the identifier table's.
  zlk_id_drop(src, srctemporary);
  return r;
}

// Writes the two bounds, the symbol list1.list, then one variable name per element.
// Vimport_openmath reads them back in this order, so both must change together.
int t_tabvar::Vexport_openmath(t_cctx*, SCSCP_stFileclient** client) const {
  SCSCP_io_writebeginOMA(client, nullptr, nullptr);
  SCSCP_io_writeOMIint(client, m_dims->first, nullptr, nullptr);
  SCSCP_io_writeOMIint(client, m_dims->last, nullptr, nullptr);
  SCSCP_io_writeOMS(client, "list1", "list", nullptr, nullptr);
  int r = 1;
  for (const list_elt_tab* e = getelts(); e && r; e = e->next)
    r = e->data->getFlag() == IDF_VARIABLE && SCSCP_io_writeOMV(client, e->data->getName(), nullptr, nullptr);
  // The closing call comes first in the condition so that the application is closed even when an
  // element failed to write.
  return SCSCP_io_writeendOMA(client, nullptr) && r ? 1 : 0;
}

// Fills this object, which must still have no elements, and returns it; null means refusal or
// failed allocation of the elements.
t_idcommon* t_tabvar::Vimport_openmath(t_cctx* cctx, SCSCP_stFileclient**, SCSCP_omnode_t*& node) {
  auto is = [](const SCSCP_omnode_t* n, const char* name) {
    const char* m = n ? SCSCP_omnode_getname(n) : nullptr;
    return m && strcmp(m, name) == 0;
  };
  auto refuse = [&]() -> t_idcommon* {
    zlk_runerror(cctx, 516, "import_openmath", getkindword());
    return nullptr;
  };
  if (getelts() || !is(node, "OMA")) return refuse();
  SCSCP_omnode_t* in = SCSCP_xmlnode_getchild(node);
  // The caller's node moves past the whole application before its content is examined, so it has
  // advanced even if the content is then refused.
  node = SCSCP_xmlnode_getnext(node);
  // both bounds 0 when absent
  int first = 0, last = 0;
  if (is(in, "OMI") && SCSCP_xmlnode_readOMIint(&in, &first) && is(in, "OMI")) SCSCP_xmlnode_readOMIint(&in, &last);
  const char* cd = nullptr;
  const char* symbol = nullptr;
  if (!is(in, "OMS") || !SCSCP_xmlnode_readOMS(&in, &cd, &symbol) || !cd || !symbol || strcmp(cd, "list1") != 0 ||
      strcmp(symbol, "list") != 0 || last < first)
    return refuse();
  // exactly one variable per index, each checked before the array is made:
  // no element beyond the bounds, none left without its variable
  const int64_t count = int64_t(last) - first + 1;
  std::vector<t_variable*> vars;
  // The count is held in 64 bits because bounds such as -2000000000 and 2000000000 give
  // 4000000001, beyond an int. The list grows with the names actually read, so large announced
  // bounds reserve nothing by themselves.
  while (in && int64_t(vars.size()) < count) {
    const char* name = nullptr;
    if (!is(in, "OMV") || !SCSCP_xmlnode_readOMV(&in, &name)) return refuse();
    t_variable* v = name && *name ? adrvar(cctx, name, 1) : nullptr;
    if (!v) return refuse();
    vars.push_back(v);
  }
  // A node left over means too many variables, a short list too few. Bounds 1 and 3 need exactly
  // three names.
  if (in || int64_t(vars.size()) != count) return refuse();
  setdims(1, cree_dim_tab(first, last, 1, nullptr));
  // On failure the dimensions are taken off again, so that the object does not describe elements
  // it lacks.
  if (!init(true)) {
    delete_dim_tab(getdims_owned());
    setdims(0, nullptr);
    return nullptr;
  }
  for (int32_t k = 0; k < getSize(); ++k) getelt(k)->data = vars[size_t(k)];
  return this;
}

// Puts the variables of a that b lacks first, then all of b: x, y, z merged with y, t gives x, z,
// y, t. The result is indexed from 1, and both arguments are consumed.
t_tabvar* tabvar_merge(t_tabvar* a, t_tabvar* b) {
  int32_t n = b->getSize();
  for (const list_elt_tab* e = a->getelts(); e; e = e->next)
    if (b->findvar(e->data) < 0) ++n;
  auto* r = new t_tabvar(nullptr);
  r->setdims(1, cree_dim_tab(1, n, 1, nullptr));
  r->init();
  list_elt_tab* d = r->getelts();
  for (const list_elt_tab* e = a->getelts(); e; e = e->next)
    if (b->findvar(e->data) < 0) {
      d->data = e->data;
      d = d->next;
    }
  for (const list_elt_tab* e = b->getelts(); e; e = e->next, d = d->next) d->data = e->data;
  a->Vdelete();
  b->Vdelete();
  return r;
}

namespace {
using t_idop = t_idcommon* (*)(t_cctx*, t_idcommon*, int, t_idcommon*, int);

// In arithmetic a variable array stands for the array of its variables' values.
t_idcommon* values(t_cctx* cctx, const t_idcommon* a) {
  return static_cast<const t_tableau*>(a)->getandcopyvalue(cctx);
}

// The temporaries handed over and the values made of them are held, so that
// memory refused (error 436) on the way releases them; the operation takes
// the values over.
template <t_idop OP>
t_idcommon* tabvar_2op(t_cctx* cctx, t_idcommon* a, int at, t_idcommon* b, int bt) {
  // The holders release the operands on every way out, according to their temporary flags.
  t_detidcommon ha(a, at), hb(b, bt);
  // The values of b need a holder because computing those of a can still fail. Nothing that can
  // fail stands between the values of a and the operation, so they need none.
  t_detidcommon vb(values(cctx, b), true);
  t_idcommon* va = values(cctx, a);
  return OP(cctx, va, 1, vb.moveIdc(), 1);
}
template <t_idop OP>
t_idcommon* tabvarobj_2op(t_cctx* cctx, t_idcommon* a, int at, t_idcommon* o, int ot) {
  t_detidcommon ha(a, at), ho(o, ot);
  t_idcommon* va = values(cctx, a);
  // The other operand goes to the operation with its own flag. Moving it out of its holder
  // prevents a second release when the holder ends.
  return OP(cctx, va, 1, ho.moveIdc(), ot);
}
template <t_idop OP>
t_idcommon* objtabvar_2op(t_cctx* cctx, t_idcommon* o, int ot, t_idcommon* b, int bt) {
  t_detidcommon ho(o, ot), hb(b, bt);
  t_idcommon* vb = values(cctx, b);
  // The operands keep their sides, which matters for sub, div, atan2 and mod.
  return OP(cctx, ho.moveIdc(), ot, vb, 1);
}

// The operands are never consumed.
t_idcommon* tabvar_crochet_poisson(const t_idcommon* a, const t_idcommon* b, int form) {
  t_cctx* cctx = t_cctx::getLocalCctx();
  // The bracket works on copies of the values, which the holders release afterwards; the variable
  // arrays themselves stay intact.
  t_detidcommon va(values(cctx, a), true);
  t_detidcommon vb(values(cctx, b), true);
  return zlk_id_crochet_poisson(va.getIdc(), vb.getIdc(), form);
}

// Each name serves twice, as a column of the table and as the suffix of a zlk_id_ function, so an
// entry added here needs both. It then gets its mixed and same-type cells together.
#define ZLK_TABVAR_CELLS(X) X(mul) X(multrmon) X(div) X(add) X(sub) X(atan2) X(mod)

void tabvar_vtable_addtype(short a, short k) {
  // The general array cells go in first and the ones below replace them; in the other order the
  // variable-array versions would be overwritten.
  tabser_vtable_addtype(a, k);
  t_id_vtable* v = g_zlk_id_vtable;
#define ZLK_MIXED(COL)                       \
  v[a].COL[k] = tabvarobj_2op<zlk_id_##COL>; \
  v[k].COL[a] = objtabvar_2op<zlk_id_##COL>;
  ZLK_TABVAR_CELLS(ZLK_MIXED)
#undef ZLK_MIXED
}

void tabvar_vtable_init_cmn(short a) {
  tabser_vtable_init_cmn(a);
  t_id_vtable* v = g_zlk_id_vtable;
  v[a].addtype = tabvar_vtable_addtype;
  // The loop also meets k equal to a and puts the mixed versions in that cell. The same-type pass
  // must therefore come after it, so that two variable arrays are both replaced by their values.
  for (short k = 1; k < zlk_id_vtable_count(); ++k) tabvar_vtable_addtype(a, k);
#define ZLK_SAME(COL) v[a].COL[a] = tabvar_2op<zlk_id_##COL>;
  ZLK_TABVAR_CELLS(ZLK_SAME)
#undef ZLK_SAME
  v[a].crochet_poisson[a] = tabvar_crochet_poisson;
}
#undef ZLK_TABVAR_CELLS
}  // namespace

t_idcommon* t_tabvar::Vneg(t_cctx* cctx, int temporary) {
  // The copied values are handed over as a temporary, so the negation may reuse or release them.
  // This object is deleted only after they have been made.
  t_idcommon* r = values(cctx, this)->Vneg(cctx, 1);
  if (temporary) Vdelete();
  return r;
}

namespace {
// The variables of a series as a one-dimensional variable array 1..n.
t_idcommon* tabvar_of(t_variable* const* vars, int32_t n) {
  // No variables gives null, not an array with the bounds 1 to 0.
  if (n <= 0) return nullptr;
  auto* r = new t_tabvar(nullptr);
  r->setdims(1, cree_dim_tab(1, n, 1, nullptr));
  r->init();
  list_elt_tab* d = r->getelts();
  for (int32_t k = 0; k < n; ++k, d = d->next) d->data = vars[k];
  return r;
}
}  // namespace

void tabvar_vtable_init() {
  zlk_id_register_create(IDF_TABVAR, [](char* name, short) { return t_tabvar::Create(name); }, 145, 0);
  t_id_vtable* v = g_zlk_id_vtable;
  v[IDF_TABVAR].type_name = "TABVAR";
  tabvar_vtable_init_cmn(IDF_TABVAR);
  v[IDF_TABVAR].reset_elt = tabvar_reset_elt;
  v[IDF_TABVAR].delete_elt = tabvar_delete_elt;
  // a formatted file names the class; both read back as general arrays
  v[IDF_TABVAR].loadF = t_tableau::loadF;
  zlk_register_declaretype(IDF_TABVAR, "dimvar", false, true, false, false, false);
  tree_run_settabvar_extract(extract_tabvar);
  zlk_serie_settabvar(tabvar_of);
  // The same function is registered for each numeric mode, as it ignores its mode argument:
  // variables do not depend on the number format.
  for (int m = 0; m < ZLK_NBMODENUM; ++m)
    zlk_id_register_createsetfromdim(IDF_TABVAR, (t_eModeNum)m, t_tabvar::CreateSetFromDim);
}
