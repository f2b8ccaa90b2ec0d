// Rewrites of a procedure body made once at declaration: borrowed reads where no
// procedure call can disturb them, fused multiply-add sums, taking reads of the
// last use of private variables, and silenced displays after "_quiet on".
#include <cstring>
#include <vector>
#include "language/interp/macro.h"
#include "language/frontend/tree_object.h"
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treeabs.h"
#include "treeabs_kinds.h"

namespace {

// Set by opt1 on the et_cmd nodes of the source body and read by opt2 while it copies them.
constexpr uint8_t CALLS_PROCEDURE = TREE_OPTFLAG1;

// lastuse is the borrowed read that may still become a taking one, null when there is none;
// lastusecmd is the statement of the latest recorded use. The name is a pointer into the declaring
// node's text, not a copy.
struct t_ssa_private {
  const char* name;
  treeabs* lastuse = nullptr;
  treeabs* lastusecmd = nullptr;
};

// The entries declared last come first in a search.
struct t_list_ssa_private {
  std::vector<t_ssa_private> v;
  t_ssa_private* find(const char* name) {
    for (auto it = v.rbegin(); it != v.rend(); ++it)
      if (strcmp(it->name, name) == 0) return &*it;
    return nullptr;
  }
  void resetlastuseall() {
    for (auto& e : v) e.lastuse = e.lastusecmd = nullptr;
  }
};

struct t_treeabsopt {
  int macrocall = 0;
  int makelink = 0;
  int countreturn = 0;
  t_list_ssa_private privates;
};

treeabs* child_tree(const lparaabs* c) { return c->item && c->item->tag == ep_tree ? c->item->u.tree : nullptr; }

const char* node_name(const treeabs* node) {
  const paraabs* item = node->children ? node->children->item : nullptr;
  return item && item->tag == ep_char && item->u.obj ? tree_object_text(item->u.obj) : nullptr;
}

// Calls f(tree) for every tree item of the list, entering statement objects.
template <class F>
void for_children(lparaabs* list, F&& f) {
  // f gets the tree pointer by value and cannot put another tree in its place, which is why
  // opt3_replace walks the lists itself.
  for (; list; list = list->next) {
    if (!list->item) continue;
    if (list->item->tag == ep_tree && list->item->u.tree)
      f(list->item->u.tree);
    else if (list->item->tag == ep_stmt && list->item->u.stmt)
      for_children(list->item->u.stmt->gettree(), f);
  }
}

// ---- pass 1: which statements call a procedure; is there a link statement

void opt1(t_treeabsopt& o, treeabs* node) {
  int saved = 0;
  // Each statement counts its own calls: the enclosing one's mark is put aside and restored, so a
  // call inside a nested statement marks only that nested one. makelink is not saved, as it holds
  // for the whole body.
  if (node->kind == et_cmd) {
    saved = o.macrocall;
    o.macrocall = 0;
  }
  for_children(node->children, [&](treeabs* t) { opt1(o, t); });
  switch (node->kind) {
    case et_cmd:
      // The old bits are cleared first, so a body passed through here again gets a fresh answer.
      node->flags = uint8_t((node->flags & ~(CALLS_PROCEDURE | TREE_OPTFLAG2)) | (o.macrocall ? CALLS_PROCEDURE : 0));
      o.macrocall = saved;
      break;
    case et_make_link: o.makelink = 1; break;
    // a library procedure or an outside function may assign the caller's
    // names as a procedure does
    case et_macro_execute:
    case et_macro_execute_struct:
    case et_external_execute: o.macrocall = 1; break;
    default: break;
  }
}

// ---- pass 2: the copy, with borrowed reads

treeabs* opt2(t_treeabsopt& o, const treeabs* src);

void opt2_fill(t_treeabsopt& o, lparaabs* dst, const lparaabs* src) {
  for (; src && dst; src = src->next, dst = dst->next) {
    const paraabs* s = src->item;
    if (!s) continue;
    if (!dst->item) dst->item = para_new();
    paraabs* d = dst->item;
    if (s->tag == ep_tree) {
      d->tag = ep_tree;
      d->u.tree = s->u.tree ? opt2(o, s->u.tree) : nullptr;
    } else if (s->tag == ep_stmt && s->u.stmt) {
      t_tree_stmt* copy = s->u.stmt->Vdup(false);
      copy->gettree_ref() = lpara_dup_childempty(s->u.stmt->gettree());
      opt2_fill(o, copy->gettree(), s->u.stmt->gettree());
      d->tag = ep_stmt;
      d->u.stmt = copy;
    } else {
      paran_dup(d, s, 1);
    }
  }
}

treeabs* opt2(t_treeabsopt& o, const treeabs* src) {
  int saved = 0;
  if (src->kind == et_cmd) {
    saved = o.macrocall;
    // The mark comes from the earlier pass because a read may stand before the call in its
    // statement: in x + f(), x is copied before f is met.
    o.macrocall = (src->flags & CALLS_PROCEDURE) ? 1 : 0;
  }
  treeabs* copy = tree_dup_childempty(src);
  opt2_fill(o, copy->children, src->children);
  switch (src->kind) {
    case et_symboleval:
      if (!o.macrocall) copy->kind = et_symboleval_nd;
      break;
    case et_extractsymbole_val:
      // The node returned here may not be the one passed in, so callers must store opt2's result.
      if (!o.macrocall) copy = tree_extractsymbole_val_nd_new(copy);
      break;
    case et_cmd: o.macrocall = saved; break;
    default: break;
  }
  return copy;
}

// ---- pass 3: sums of one product become fused multiply-add loops

bool is_product_return(const treeabs* node) {
  if (node->kind != et_return || !node->children) return false;
  const treeabs* e = child_tree(node->children);
  return e && e->kind == et_mul;
}

// A score that equals 1 just when the body has one return, of a product, and no cleaning setting.
// Two product returns give 2, one plain return gives 2, and a product return beside a cleaning
// setting gives 3.
void opt3_count(t_treeabsopt& o, treeabs* node) {
  for_children(node->children, [&](treeabs* t) { opt3_count(o, t); });
  if (node->kind == et_return)
    o.countreturn += is_product_return(node) ? 1 : 2;
  else if (node->kind == et_set_cleanflag || node->kind == et_set_cleaneps || node->kind == et_set_cleanrateps)
    o.countreturn += 2;
}

// The return of a product gives its place to the product, relabelled.
treeabs* fuse_return(treeabs* ret) {
  treeabs* product = child_tree(ret->children);
  // The product is detached first, since deleting the return would otherwise delete it too.
  ret->children->item->u.tree = nullptr;
  tree_delete(ret);
  product->kind = et_sumforfma_return;
  return product;
}

void opt3_replace(lparaabs* list) {
  for (; list; list = list->next) {
    if (!list->item) continue;
    if (list->item->tag == ep_tree && list->item->u.tree) {
      treeabs* t = list->item->u.tree;
      if (is_product_return(t))
        list->item->u.tree = fuse_return(t);
      else
        opt3_replace(t->children);
    } else if (list->item->tag == ep_stmt && list->item->u.stmt) {
      opt3_replace(list->item->u.stmt->gettree());
    }
  }
}

void opt3(t_treeabsopt& o, treeabs* node) {
  // Inner sums go first. A fused inner body has no et_return left and adds 0 to the outer score;
  // one left unfused adds 0 or at least 2, so it can never pass for the outer sum's single
  // product.
  for_children(node->children, [&](treeabs* t) { opt3(o, t); });
  if (node->kind != et_sumfor) return;
  paraabs* body = lpara_getitem(node->children, 5);
  if (!body || body->tag != ep_tree || !body->u.tree) return;
  const int saved = o.countreturn;
  o.countreturn = 0;
  opt3_count(o, body->u.tree);
  if (o.countreturn == 1) {
    // When the body is itself the return, no child list holds it, so it is replaced in the body
    // item directly.
    if (is_product_return(body->u.tree))
      body->u.tree = fuse_return(body->u.tree);
    else
      opt3_replace(body->u.tree->children);
    node->kind = et_sumforfma;
  }
  o.countreturn = saved;
}

// ---- pass 4: the last read of a private variable takes its value

void opt4_declare(t_treeabsopt& o, treeabs* node) {
  for_children(node->children, [&](treeabs* t) { opt4_declare(o, t); });
  if (node->kind == et_texte)
    if (const char* name = node_name(node)) o.privates.v.push_back(t_ssa_private{name});
}

// et_sumforfma belongs here because opt3 has already relabelled some sums when pass 4 runs.
bool isloop(etreeabs kind) {
  return kind == et_whiledo || kind == et_for || kind == et_sumfor || kind == et_omp_parallel_for ||
         kind == et_sumforfma;
}

// Walks in tree order, a node before its children, each use replacing the one recorded before. cmd
// is the innermost enclosing statement, null outside any.
void opt4(t_treeabsopt& o, treeabs* node, treeabs* cmd) {
  if (node->kind == et_cmd) cmd = node;
  switch (node->kind) {
    case et_private: opt4_declare(o, node); return;
    case et_macro_declare: return;
    case et_GnuplotLaunchApplication:
    case et_gnuplot_cmd:
    case et_gnuplot_zelkcmd:
    case et_GraceLaunchApplication:
    case et_grace_cmd: o.privates.resetlastuseall(); break;
    case et_symbole:
    case et_symboleid:
    case et_symboleval:
    case et_symbolealiasaffect:
      if (const char* name = node_name(node))
        if (t_ssa_private* e = o.privates.find(name)) {
          // These uses are not borrowed reads: they drop the earlier candidate, and recording the
          // statement also bars a later borrowed read in it. In x = x + 1 the read of x is
          // therefore not taken.
          e->lastuse = nullptr;
          e->lastusecmd = cmd;
        }
      break;
    case et_symboleval_nd:
      if (const char* name = node_name(node))
        if (t_ssa_private* e = o.privates.find(name)) {
          // Two reads in one statement leave no candidate: in y = x + x the first read is
          // recorded, then the second finds the same statement and clears it, since taking the
          // value at one would leave the other without it.
          e->lastuse = e->lastusecmd == cmd ? nullptr : node;
          e->lastusecmd = cmd;
        }
      break;
    default: break;
  }
  if (!isloop(node->kind)) {
    for_children(node->children, [&](treeabs* t) { opt4(o, t, cmd); });
    return;
  }
  // A loop body may run again, so a read inside it is not the last one for a variable declared
  // outside. The snapshot shows which candidates the body changed.
  t_list_ssa_private before = o.privates;
  for_children(node->children, [&](treeabs* t) { opt4(o, t, cmd); });
  for (t_ssa_private& e : before.v) {
    if (t_ssa_private* f = o.privates.find(e.name)) {
      // A changed candidate means the loop used the variable: it is cleared, and the loop's
      // statement becomes the latest use. An unchanged one, from a read before the loop, stays
      // valid.
      if (e.lastuse != f->lastuse) {
        e.lastuse = nullptr;
        e.lastusecmd = cmd;
      }
      f->lastuse = nullptr;
      f->lastusecmd = cmd;
    }
  }
  // What still has a candidate was declared inside the loop, so its last read there can take the
  // value. This must precede the restore below, which drops those entries. A name that also exists
  // outside is left alone.
  for (t_ssa_private& f : o.privates.v)
    if (f.lastuse && !before.find(f.name)) f.lastuse->kind = et_symboleval_d;
  o.privates = std::move(before);
}

// ---- pass 5: displays after "_quiet on" show nothing

void opt5(treeabs* node, bool& quiet) {
  // quiet is shared by reference through the whole walk, so a setting reaches the displays after
  // it at any depth until another et_quiet changes it.
  for_children(node->children, [&](treeabs* t) { opt5(t, quiet); });
  if (node->kind == et_quiet)
    quiet = lpara_getBOOL(node->children, 1) != 0;
  else if (node->kind == et_display && quiet)
    node->kind = et_nodisplay;
}

}  // namespace

// Returns a new tree, or null for a null body. The passes depend on their order: opt2 needs opt1's
// marks, and opt4 looks for the borrowed reads opt2 made.
treeabs* tree_opt_macro(const treeabs* body) {
  if (!body) return nullptr;
  t_treeabsopt o;
  // The cast is needed because opt1 writes the statement flags into the source body; its structure
  // is left as it was.
  opt1(o, const_cast<treeabs*>(body));
  treeabs* copy = opt2(o, body);
  opt3(o, copy);
  // One link statement anywhere in the body turns pass 4 off for all of it.
  if (!o.makelink) {
    opt4(o, copy, nullptr);
    // Candidates left after the walk lie outside loops, as each loop clears or settles its own.
    for (t_ssa_private& e : o.privates.v)
      if (e.lastuse) e.lastuse->kind = et_symboleval_d;
  }
  bool quiet = false;
  opt5(copy, quiet);
  return copy;
}
