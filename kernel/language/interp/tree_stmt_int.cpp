// Interpretation of statement objects: structure-type declarations, member
// accesses and directive clauses, dispatched on the statement's class number.
#include "language/interp/tree_stmt_int.h"
#include <cstdlib>
#include <cstring>
#include "language/interp/arbreid.h"
#include "language/interp/libstl.h"
#include "language/interp/macro.h"
#include "language/interp/macro_parametre.h"
#include "language/frontend/omp_clause.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_args.h"
#include "language/interp/tree_int.h"
#include "language/frontend/tree_object.h"
#include "language/interp/tree_run.h"
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treeabs.h"
#include "runtime/objects/objects.h"
#include "language/interp/idclass.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

// name[...] where name is a procedure
constexpr int ZLK_ERR_PROCEDURE_WITHOUT_PERCENT = 1492;

// One visitor is built on the stack for each statement by tree_stmt_int and handed to the handler
// that the statement's class selects. It carries the context and the first stack slot, so handlers
// number their slots from 1 and never compute stack positions themselves.
class t_tree_visitor_interpretor {
 public:
  t_tree_visitor_interpretor(t_cctx* cctx, int base) : m_cctx(cctx), m_base(base) {}
  t_cctx* cctx() const { return m_cctx; }
  // Slot i of the statement (from 1) is stack slot base + i - 1.
  void get(int i, absrun_enum*& tag, absrun_data*& value) const {
    tree_getedparam_int(m_cctx, m_base + i - 1, tag, value);
  }
  // On a failure the values of the children evaluated before it go.
  bool eval_children(lparaabs* list) {
    // The slot count is taken before the evaluation, because the failure path needs it to drop the
    // slots from the base on. Handlers can therefore return at once on false, with nothing left to
    // release.
    const int n = tree_cmd_clearargs(m_cctx, m_base, list);
    lpara_int(m_cctx, m_base, list);
    if (!zlk_errorflag()) return true;
    tree_cmd_dropargs(m_cctx, m_base, n);
    return false;
  }
  int mustexit() const { return m_mustexit; }
  int base() const { return m_base; }

 private:
  t_cctx* m_cctx;
  int m_base;
  int m_mustexit = 0;
};

typedef void (*t_visit)(t_tree_stmt*, t_tree_visitor_interpretor&);
// Null until tree_stmt_int_init has run; entries are indexed by class flag minus the first flag of
// the statement classes.
t_visit* s_vtable = nullptr;

void visit_default(t_tree_stmt* s, t_tree_visitor_interpretor&) {
  zlk_iceerror(1089, "t_tree_visitor_interpretor::visit_default", s->VgetclassName());
}

void visit_omp_clause(t_tree_stmt* s, t_tree_visitor_interpretor& v) {
  static_cast<t_omp_clause*>(s)->run(v.cctx(), v.base());
}

template <class T>
void set_visitor(t_visit f) {
  // The same subtraction is made in tree_stmt_int, so both must change together. If the statement
  // classes started at flag 40, the class with flag 42 would use entry 2.
  s_vtable[T::getregisterflag() - t_tree_stmt::getinitialcounterderivedclass()] = f;
}

// ---------------------------------------------------------------- structure declaration

void visit_declare_struct(t_tree_stmt* s, t_tree_visitor_interpretor& v) {
  t_cctx* cctx = v.cctx();
  if (!v.eval_children(s->gettree())) return;
  auto* d = static_cast<t_oop_declare_struct*>(s);
  absrun_enum* tag;
  absrun_data* value;
  v.get(1, tag, value);
  const char* name = *tag == kr_nd_opaque || *tag == kr_opaque ? tree_object_text(value->obj) : nullptr;
  auto* type = new t_idclass_type(name ? name : "");
  // Slot 1 holds the structure's name and the field groups follow it: with 3 groups they are in
  // slots 2, 3 and 4. A slot with another tag is skipped and left to the final cleaning.
  for (int i = 1; i <= d->getcountfields(); ++i) {
    v.get(i + 1, tag, value);
    if (*tag != kr_par) continue;
    auto* names = static_cast<cellule_parametre*>(value->p);
    // The list now belongs to this loop, so the slot is marked empty before anything else can
    // fail; otherwise the final cleaning would meet the same list again. After an error the loop
    // goes on, so that the later lists are taken and freed too.
    absrun_setend(*tag, *value);
    if (zlk_errorflag()) {
      macro_detruit_parametre(names);
      continue;
    }
    // The first cell is a marker and not a field: {"true", "a", "b"} declares a and b private, and
    // any other first word makes them public. Its next pointer is read before the cell is freed.
    const bool isprivate = names && strcmp(names->name, "true") == 0;
    cellule_parametre* fields = names ? names->next : nullptr;
    if (names) {
      free(names->name);
      free(names);
    }
    if (isprivate)
      type->append_var_private(cctx, fields);
    else
      type->append_var_public(cctx, fields);
  }
  v.get(1, tag, value);
  // Registration happens only when no step above reported an error and both checks agree. The type
  // needs its new flag before it is declared, and the creation function is attached to that flag
  // last.
  if (!zlk_errorflag() && zlk_idclass_canregister(cctx) && zlk_idclass_type_checkredeclare(cctx, type->getName())) {
    const short flag = short(zlk_id_getnewtypeflag());
    type->setFlag(flag);
    zlk_idclass_declarestruct(type);
    zlk_register_declaretype(flag, type->getName(), true, true, false, false, true);
    zlk_id_register_create(flag, t_idclass::Createfromflag, 176, 0);
  } else {
    // A type that was not registered still belongs to this function; a registered one must not be
    // deleted here.
    delete type;
  }
  v.get(1, tag, value);
  tree_run_ncleanres(tag, value, d->getcountfields() + 1);
}

// ---------------------------------------------------------------- member access

// One more accessor on the reference, from the argument slot.
void extract_symbole_id_elt_run(t_cctx* cctx, t_id_elt* ref, absrun_enum* tag, absrun_data* value) {
  // The accessor takes over what an owning slot holds, and the tag becomes kr_end so that the
  // caller's cleaning leaves it alone. On an error return the tag is unchanged, so the caller
  // still releases the argument.
  t_accessor a;
  switch (*tag) {
    case kr_tabnum_borne: a.setBorne(value->borne); break;
    case kr_list_tabnum_borne:
      a.setListBorne(static_cast<list_tabnum_borne*>(value->p));
      *tag = kr_end;
      break;
    case kr_list_tabnum_borne_ellipsis:
      a.setListBorneEllipsis(static_cast<list_tabnum_borne*>(value->p));
      *tag = kr_end;
      break;
    case kr_opaque:
      if (!zlk_id_isvecnum(value->obj)) return zlk_runerror(cctx, 66);
      a.setVnumIndice(value->obj);
      *tag = kr_end;
      break;
    case kr_nd_opaque:
      // The slot does not own an object tagged kr_nd_opaque, so the accessor gets its own copy of
      // a vector. A string selects a field by name instead.
      if (zlk_id_isvecnum(value->obj))
        a.setVnumIndice(value->obj->Vcopy());
      else if (t_chaine::issametype(value->obj))
        a.setFieldname(tree_object_text(value->obj));
      else
        return zlk_runerror(cctx, 66);
      break;
    default: return zlk_runerror(cctx, 90);
  }
  ref->add_wcheck(cctx, a);
}

// The part of the object that the argument selects; isnew tells whether the
// caller owns it.
t_idcommon* extract_from_object(t_cctx* cctx, t_idcommon* obj, absrun_enum* tag, absrun_data* value, bool& isnew) {
  // Cleared first, so that the error returns never tell the caller to free something. The argument
  // slot is only read here; extract_fields cleans it afterwards.
  isnew = false;
  switch (*tag) {
    case kr_tabnum_borne: return obj->extract(cctx, value->borne, isnew);
    case kr_list_tabnum_borne: return obj->extract(cctx, static_cast<list_tabnum_borne*>(value->p), isnew);
    case kr_list_tabnum_borne_ellipsis:
      return obj->Vextract_multipledim_ellipsis(cctx, static_cast<list_tabnum_borne*>(value->p), isnew);
    case kr_opaque:
    case kr_nd_opaque:
      if (t_chaine::issametype(value->obj)) return obj->Vextract(cctx, tree_object_text(value->obj), isnew);
      if (zlk_id_isvecnum(value->obj)) return obj->Vextract(cctx, static_cast<const t_idcommon*>(value->obj), isnew);
      zlk_runerror(cctx, 66);
      return nullptr;
    default: zlk_runerror(cctx, 90); return nullptr;
  }
}

// The fields of name[...] read from the evaluated slots 1 (the value) to n + 1.
void extract_fields(t_cctx* cctx, const t_extract_symbole* e, t_tree_visitor_interpretor& v, int n) {
  absrun_enum* tag;
  absrun_data* value;
  v.get(1, tag, value);
  const bool valmode = e->getval();
  // A reference only collects accessors, one per field, and is turned into a value once at the end
  // if the statement asks for a value. An object is instead narrowed step by step, each result
  // becoming the source of the next field.
  if (*tag == kr_id_elt_tab || (valmode && *tag == kr_id_elt_tab_val_nd)) {
    t_id_elt* ref = value->elt;
    for (int j = 1; j <= n && !zlk_errorflag(); ++j) {
      v.get(j + 1, tag, value);
      extract_symbole_id_elt_run(cctx, ref, tag, value);
      v.get(j + 1, tag, value);
      tree_run_ncleanres(tag, value, 1);
    }
    v.get(1, tag, value);
    if (valmode && !zlk_errorflag()) {
      if (e->getval_nd()) *tag = kr_id_elt_tab_val_nd;
      tree_default2opaque_run(cctx, tag, value);
    }
  } else if (*tag == kr_opaque || *tag == kr_nd_opaque) {
    t_idcommon* cur = value->obj;
    // Tells whether the current object must be deleted when a later field replaces it; it follows
    // the tag of slot 1.
    bool owned = *tag == kr_opaque;
    for (int k = 1; k <= n && !zlk_errorflag(); ++k) {
      v.get(k + 1, tag, value);
      bool isnew = false;
      t_idcommon* r = extract_from_object(cctx, cur, tag, value, isnew);
      v.get(k + 1, tag, value);
      // The argument is cleaned before the error test, so a failed step does not leave it behind.
      tree_run_ncleanres(tag, value, 1);
      if (zlk_errorflag()) break;
      if (r != cur && owned) {
        // The part may live inside the container that is about to be deleted, so it is copied
        // first. With an owned container and a borrowed part, the copy becomes the current object
        // and is owned from then on.
        if (r && !isnew) {
          r = r->Vcopy();
          isnew = true;
        }
        cur->Vdelete();
      }
      cur = r;
      owned = r ? isnew : false;
      // Slot 1 is brought up to date after each field, so that an error in a later one finds the
      // current object there with the matching tag.
      v.get(1, tag, value);
      value->obj = cur;
      *tag = owned ? kr_opaque : kr_nd_opaque;
      if (!cur) break;
    }
    v.get(1, tag, value);
    if (!zlk_errorflag()) {
      if (!cur) {
        *tag = kr_end;
      } else if (*tag == kr_nd_opaque) {
        // The result left in slot 1 is owned by the slot, so a borrowed part is copied at the end.
        value->obj = cur->Vcopy();
        *tag = kr_opaque;
      }
    }
  } else {
    // name[...] of a procedure reads an element: the call is written with %.
    const char* name = e->getname();
    if (name && (macro_find(cctx, name) || zlk_libstlmacro_find(cctx, name)))
      zlk_runerror(cctx, ZLK_ERR_PROCEDURE_WITHOUT_PERCENT, name, name);
    else
      zlk_runerror(cctx, 14);
    // Here tag and value still point at slot 1, so the count n + 1 covers the value and its
    // arguments.
    tree_run_ncleanres(tag, value, n + 1);
    return;
  }
  // A failed access leaves the fields after it unread.
  if (zlk_errorflag()) {
    v.get(2, tag, value);
    tree_run_ncleanres(tag, value, n);
  }
}

void visit_extract_symbole(t_tree_stmt* s, t_tree_visitor_interpretor& v) {
  auto* e = static_cast<t_extract_symbole*>(s);
  const int n = e->getcountfields();
  if (!v.eval_children(s->gettree())) return;
  absrun_enum* tag;
  absrun_data* value;
  v.get(1, tag, value);
  // memory refused (error 436) on the way: what the slots hold goes
  tree_cmd_guarded(tag, value, n + 1, [&] { extract_fields(v.cctx(), e, v, n); });
}

}  // namespace

void tree_stmt_int_init() {
  if (s_vtable) return;
  const int n = t_tree_stmt::getcountderivedclass();
  s_vtable = static_cast<t_visit*>(zlk_malloc(sizeof(t_visit) * size_t(n), "SYSCHECKMALLOCSIZE"));
  // Every entry gets the default first, so a class without a handler reports an internal error
  // instead of calling through a null pointer.
  for (int i = 0; i < n; ++i) s_vtable[i] = visit_default;
  set_visitor<t_omp_clause>(visit_omp_clause);
  set_visitor<t_oop_declare_struct>(visit_declare_struct);
  set_visitor<t_extract_symbole>(visit_extract_symbole);
}

// The table must have been filled by tree_stmt_int_init before the first non-null statement
// arrives; a null statement does nothing and returns 0.
int tree_stmt_int(t_cctx* cctx, int index, t_tree_stmt* stmt) {
  if (!stmt) return 0;
  t_tree_visitor_interpretor v(cctx, index);
  s_vtable[stmt->getregisterflag() - t_tree_stmt::getinitialcounterderivedclass()](stmt, v);
  return v.mustexit();
}

