// Variable-pair lists, conjugates and array element names.
#include "runtime/objects/couple.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "runtime/containers/list_indice.h"
#include "runtime/objects/list_elt_tab.h"
#include "runtime/objects/emptyid.h"
#include "runtime/objects/id_vtable.h"
#include "runtime/system/zlk_thread.h"
#include "runtime/renderers/render.h"
#include "runtime/objects/cctx.h"
#include "runtime/objects/coefhooks.h"
#include "runtime/containers/list_variable.h"
#include "runtime/objects/variable.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/hooks/zlk_hook.h"
#include "runtime/system/zlk_os.h"

namespace {
// The fields are left uninitialized: the caller must set all five or overwrite the whole cell.
couple* alloc_couple() {
  auto* c = static_cast<couple*>(zlk_malloc(sizeof(couple), "SYSCHECKMALLOC"));
  return c;
}

// Two releases are needed: the first for what the coefficient owns, the second for the coef
// itself, which must therefore have been allocated by malloc.
void free_coefptr(coef* c) {
  if (!c) return;
  zlk_coef_free(c);
  free(c);
}

// A cell owns its coefficients but only refers to its variables, which stay untouched.
void free_cell(couple* c) {
  free_coefptr(c->coef1);
  free_coefptr(c->coef2);
  free(c);
}
}  // namespace

int couple::size(const couple* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

// The new cell takes over c1 and c2, which are freed with it. A coefficient is kept only beside a
// variable: with a null v1, c1 is not stored and stays with the caller.
couple* cree_couple_adr(t_variable* v1, coef* c1, t_variable* v2, coef* c2, couple* next) {
  couple* c = alloc_couple();
  c->var1 = v1;
  c->coef1 = v1 ? c1 : nullptr;
  c->var2 = v2;
  c->coef2 = v2 ? c2 : nullptr;
  c->next = next;
  return c;
}

namespace {
t_couple_arrays_fn s_arraypairs = nullptr;
ZLK_HOOKSLOT("zlk_couple_setarrays", s_arraypairs);
}  // namespace

void zlk_couple_setarrays(t_couple_arrays_fn f) { s_arraypairs = f; }

// Two variables give a single cell without coefficients; two arrays of variables go to the
// registered function. A mixed or other pair raises error 568 and gives null.
couple* cree_couple_adr(t_cctx* cctx, t_idcommon* a, t_idcommon* b) {
  if (a->getFlag() == IDF_VARIABLE && b->getFlag() == IDF_VARIABLE)
    return cree_couple_adr(static_cast<t_variable*>(a), nullptr, static_cast<t_variable*>(b), nullptr, nullptr);
  if (a->getFlag() == IDF_TABVAR && b->getFlag() == IDF_TABVAR) {
    return zlk_hooked(s_arraypairs, "cree_couple_adr")(cctx, a, b);
  }
  zlk_runerror(cctx, 568);
  return nullptr;
}

// The cells are new but the variable and coefficient pointers are shared with the source, so the
// coefficients may be freed through only one of the two lists.
couple* copycouple(const couple* list, couple* tail) {
  if (!list) return nullptr;
  couple* head = nullptr;
  couple** link = &head;
  for (; list; list = list->next) {
    couple* c;
    try {
      c = alloc_couple();
    } catch (...) {
      // memory refused (error 436): the cells made so far go, not the values
      // they share with the list
      while (couple* n = head) {
        head = n->next;
        free(n);
      }
      throw;
    }
    *c = *list;
    // The structure copy also brought the source's next. Clearing it at once keeps the new list
    // closed, so that the cleanup above cannot run on into the cells of the source.
    c->next = nullptr;
    *link = c;
    link = &c->next;
  }
  *link = tail;
  return head;
}

// Links in place without copying. The lists must not share cells: appending a list to itself would
// close it into a ring.
couple* concat_couple(couple* list, couple* tail) {
  if (!list) return tail;
  couple* last = list;
  while (last->next) last = last->next;
  last->next = tail;
  return list;
}

// Looks at var1 only and gives the first match, which still belongs to the list.
couple* var_in_liste(const t_variable* v, couple* list) {
  for (; list; list = list->next)
    if (list->var1 == v) return list;
  return nullptr;
}
const couple* var_in_liste(const t_variable* v, const couple* list) {
  return var_in_liste(v, const_cast<couple*>(list));
}

// Consumes pairs and returns its cells in the order of vars, matched on var1. With vars x, y, z
// and pairs (z,a), (x,b), (w,c), the result is (x,b), (z,a), and the cell of w is freed.
couple* ordonne_liste_couple(const list_variable* vars, couple* pairs) {
  couple* head = nullptr;
  couple** tail = &head;
  for (; vars; vars = vars->next) {
    for (couple** link = &pairs; *link; link = &(*link)->next) {
      if ((*link)->var1 == vars->variable) {
        couple* c = *link;
        *link = c->next;
        c->next = nullptr;
        *tail = c;
        tail = &c->next;
        // One cell is taken for each entry of vars; a second pair with the same var1 ends among
        // the leftovers. Going on would also step through *link, which is null when the last cell
        // was taken.
        break;
      }
    }
  }
  // pairs now heads what no variable claimed, because the unlinking went through its address.
  efface_liste_t_couple(pairs);
  return head;
}

void efface_liste_t_couple(couple* list) {
  while (list) {
    // The successor must be read before the cell is freed.
    couple* n = list->next;
    free_cell(list);
    list = n;
  }
}

// Removes the first match only. The head itself may go, so the caller must continue with the
// returned list.
couple* efface_t_couple(const couple* pair, couple* list, char mode) {
  for (couple** link = &list; *link; link = &(*link)->next) {
    if (egale_couple(*link, pair, mode)) {
      couple* c = *link;
      *link = c->next;
      free_cell(c);
      break;
    }
  }
  return list;
}

bool egale_t_couple(const couple* a, const couple* b) { return a->var1 == b->var1 && a->var2 == b->var2; }

// True as soon as the pairs share a variable in whatever position: (x,y) matches (y,z), and also
// (u,y).
bool egale_t_couple_conjugue(const couple* a, const couple* b) {
  return a->var1 == b->var1 || a->var1 == b->var2 || a->var2 == b->var1 || a->var2 == b->var2;
}

// Unlike the conjugate test, a common second variable alone does not count: (x,z) and (y,z) do not
// match, while (x,y) and (y,z) do.
bool egale_t_couple_subst(const couple* a, const couple* b) {
  return a->var2 == b->var1 || a->var1 == b->var2 || a->var1 == b->var1;
}

// Mode 0 is the conjugate test, 1 the substitution test, and any other value asks for the same two
// variables in the same order.
bool egale_couple(const couple* a, const couple* b, char mode) {
  if (mode == 0) return egale_t_couple_conjugue(a, b);
  if (mode == 1) return egale_t_couple_subst(a, b);
  return egale_t_couple(a, b);
}

bool recherche_si_deja_vu(const couple* pair, const couple* list, char mode) {
  if (!pair) return false;
  for (; list; list = list->next)
    if (egale_couple(pair, list, mode)) return true;
  return false;
}

bool recherche_si_deja_vu_couple(const couple* list1, const couple* list2, char mode) {
  for (; list1; list1 = list1->next)
    if (recherche_si_deja_vu(list1, list2, mode)) return true;
  return false;
}

// Each cell is compared only with those after it, so it never meets itself. In (x,y), (u,v), (x,y)
// the first cell is returned; null means no duplicate.
const couple* verif_couple_doublon(const couple* list) {
  for (; list; list = list->next)
    if (recherche_si_deja_vu(list, list->next, 2)) return list;
  return nullptr;
}

// Frees the cells of list2 that match one of list1, then appends the rest, so both arguments are
// consumed. Repeats inside either list are kept. In mode 2, (x,y) with (x,y), (u,v) gives (x,y),
// (u,v).
couple* elimine_deja_vu(couple* list1, couple* list2, char mode) {
  for (const couple* a = list1; a; a = a->next) {
    for (couple** link = &list2; *link;) {
      if (egale_couple(a, *link, mode)) {
        couple* c = *link;
        *link = c->next;
        free_cell(c);
      } else {
        // Advances only past a kept cell; after a removal *link is already the next one to test.
        link = &(*link)->next;
      }
    }
  }
  return concat_couple(list1, list2);
}

// ---------------------------------------------------------------- displays

namespace {
// A pair may lack a variable, which is then displayed as an empty name.
const char* vname(const t_variable* v) { return v ? v->getDisplayName() : ""; }
}  // namespace

void affiche_liste_t_couple_std(FILE* f, const couple* list) {
  for (; list; list = list->next) fprintf(f, "%20s   <--->  %s\n", vname(list->var1), vname(list->var2));
}

void affiche_liste_t_couple_tex(FILE* f, const couple* list) {
  fputs("$$\\begin{array}{lll}\n", f);
  for (; list; list = list->next) fprintf(f, "%s &  \\longleftrightarrow &  %s\\\\\n", vname(list->var1), vname(list->var2));
  fputs("\\end{array}$$\n", f);
}

void affiche_liste_t_couple_ml(FILE* f, const couple* list) {
  render_ml_tabular_begin(f, 3);
  for (; list; list = list->next)
    fprintf(f,
            "<tr style=\"border: 0px\"><td style=\"border: 0px\">%s</td><td style=\"border: 0px\">&#65515;</td>"
            "<td style=\"border: 0px\">%s</td></tr>\n",
            vname(list->var1), vname(list->var2));
  render_ml_tabular_end(f);
}

// ---------------------------------------------------------------- named lists

liste* cree_liste(const char* name) {
  auto* l = static_cast<liste*>(zlk_malloc(sizeof(liste), "SYSCHECKMALLOC"));
  // The name is not copied and delete_liste does not free it, so it must outlive the list.
  l->name = name;
  l->head = nullptr;
  return l;
}

void annuliste(liste* l) {
  efface_liste_t_couple(l->head);
  // Leaves an empty list that can be filled or cleared again.
  l->head = nullptr;
}

void delete_liste(liste* l) {
  if (!l) return;
  annuliste(l);
  free(l);
}

// Drops every pair that has v on either side, with its coefficients, and tells whether there was
// one. Needed before v is destroyed, as the cells hold plain pointers to it.
bool liste_remove_variable(liste* l, const t_variable* v) {
  bool found = false;
  for (couple** link = &l->head; *link;) {
    if ((*link)->var1 == v || (*link)->var2 == v) {
      couple* c = *link;
      *link = c->next;
      free_cell(c);
      found = true;
    } else {
      link = &(*link)->next;
    }
  }
  return found;
}

// ---------------------------------------------------------------- conjugates

namespace {
t_conjugate_definition_fn s_conjugate_definition = nullptr;
ZLK_HOOKSLOT("zlk_couple_setconjugate_definition", s_conjugate_definition);

// Sets the link in both directions. A variable paired with itself is its own conjugate, which is
// stored as no partner; donne_conjugue_variable then gives back the variable itself.
void enregistre_conjugue(t_cctx* cctx, t_variable* a, t_variable* b) {
  if (a && a == b) {
    // The former partner must forget a too, or it would go on naming it as its conjugate.
    if (t_variable* partner = a->getconj(); partner && partner != a) partner->setconj(nullptr);
    a->setconj(nullptr);
    return;
  }
  // When one side is null, the other simply loses its partner.
  if (a) a->setconj(b);
  if (b) b->setconj(a);
  if (!a || !b || a->gettype() != t_variable::ekind_angular) return;
  // This hook is optional, unlike those fetched through zlk_hooked: with none set, only the links
  // are made.
  if (s_conjugate_definition) s_conjugate_definition(cctx, a, b);
}
}  // namespace

void zlk_couple_setconjugate_definition(t_conjugate_definition_fn fn) { s_conjugate_definition = fn; }
t_conjugate_definition_fn zlk_couple_getconjugate_definition() { return s_conjugate_definition; }

// Consumes the list: each cell is freed once its pair is recorded, so the caller must not use it
// afterwards.
void enregistre_liste_conjuguee(t_cctx* cctx, couple* list) {
  while (list) {
    couple* n = list->next;
    enregistre_conjugue(cctx, list->var1, list->var2);
    free(list);
    list = n;
  }
}

// Never null for a valid v: a variable without a partner is returned as its own conjugate.
t_variable* donne_conjugue_variable(t_variable* v) {
  t_variable* c = v->getconj();
  return c ? c : v;
}

namespace {
t_coef_conjugate_fn s_conjugate = nullptr;
ZLK_HOOKSLOT("zlk_register_coef_conjugate", s_conjugate);
}  // namespace

void zlk_register_coef_conjugate(t_coef_conjugate_fn f) { s_conjugate = f; }

// Registered at start-up: a missing one is a build fault.
coef donne_conjugue(t_cctx* cctx, coef c, int copy) {
  // A null context becomes that of the calling thread before the registered function is called.
  return zlk_hooked(s_conjugate, "donne_conjugue")(cctx ? cctx : t_cctx::getLocalCctx(), c, copy);
}

// ---------------------------------------------------------------- array elements

list_indice* copy_lind(const list_indice* l) {
  list_indice* head = nullptr;
  // link is the place where the next cell goes, first head and then the last next, so the order is
  // kept without a special first case.
  list_indice** link = &head;
  for (; l; l = l->next) {
    auto* c = static_cast<list_indice*>(zlk_malloc(sizeof(list_indice), "SYSCHECKMALLOC"));
    c->indice = l->indice;
    c->next = nullptr;
    *link = c;
    link = &c->next;
  }
  return head;
}

// Like copy_lind, but refused memory gives null instead of going through zlk_malloc. An empty list
// gives null as well, so the caller must look at l to tell the two apart.
list_indice* copy_lind_checked(const list_indice* l) {
  list_indice* head = nullptr;
  list_indice** link = &head;
  for (; l; l = l->next) {
    auto* c = static_cast<list_indice*>(zlk_requestpart(sizeof(list_indice)));
    if (!c) {
      // The cells made so far form a closed list, since next is cleared before each one is linked.
      free_lind(head);
      return nullptr;
    }
    c->indice = l->indice;
    c->next = nullptr;
    *link = c;
    link = &c->next;
  }
  return head;
}

void free_lind(list_indice* l) {
  while (l) {
    list_indice* n = l->next;
    free(l);
    l = n;
  }
}

// Name "x" with indices 1 and 2 gives "x[1,2]"; a null name counts as empty, and no indices give
// "[]".
char* buildname_elttabindice(const char* name, const list_indice* indices) {
  std::string s = name ? name : "";
  s += '[';
  for (const list_indice* l = indices; l; l = l->next) {
    if (l != indices) s += ',';
    s += std::to_string(l->indice);
  }
  s += ']';
  // The text moves from the std::string to a malloc block, which the caller releases with free().
  char* r = static_cast<char*>(zlk_malloc(s.size() + 1, "SYSCHECKMALLOCSIZE"));
  memcpy(r, s.c_str(), s.size() + 1);
  return r;
}

char* buildname_elttab(const char* name, const list_elt_tab* elt) {
  return buildname_elttabindice(name, elt ? elt->indices : nullptr);
}

t_idcommon* init_tab_empty(list_elt_tab* elt) {
  // The write is announced to the detector before data changes, so this order must be kept.
  elt->detector.writeaccess();
  elt->data = zlk_emptyid_get();
  return elt->data;
}
