// Name-keyed AVL tree: the kernel's ordered dictionary of named objects.
// Items are pointers; the key is read through the item's own name, so a node
// stores no copy of it, only its first character, which a search compares
// without reaching the item (a node keeps its item's name while in the tree).
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_os.h"

// Every change of a tree's shape (a node inserted, removed or freed) moves
// this count on, and so does whatever else decides where a name is found (the
// interpreter's frames and private names): an answer remembered with the
// count it was found under holds while the count stands still. One count for
// the process, as contexts on other threads may change the tables shared.
inline constinit std::atomic<uint64_t> g_zlk_genarbre_generation{0};
inline void zlk_genarbre_changed() { g_zlk_genarbre_generation.fetch_add(1, std::memory_order_relaxed); }
inline uint64_t zlk_genarbre_generation() { return g_zlk_genarbre_generation.load(std::memory_order_relaxed); }

// How the tree reads an item's name and disposes of an item. Element types
// whose accessors are not getName()/destroy() specialise this.
template <class T>
struct zlk_genarbre_traits {
  static const char* name(const T x) { return x->getName(); }
  static void destroy(T x) { x->destroy(); }
};

// One node: a plain record made by zlk_genarbre_create and released with free.
template <class T>
class t_genarbre {
 public:
  t_genarbre* left;
  t_genarbre* right;
  int16_t balance;  // height(right) - height(left)
  unsigned char first;  // the first character of the item's name
  T data;

  T getData() { return data; }
  const T getData() const { return data; }
  void setData(T d) { data = d; }
  const char* getName() const { return zlk_genarbre_traits<T>::name(data); }
};

// Path record of one insertion.
template <class T>
struct t_genarbre_init {
  t_genarbre<T>* current;
  t_genarbre<T>* critical;
  t_genarbre<T>* critical_parent;
  t_genarbre<T>* update_start;
  t_genarbre<T>* parent;
  int32_t to_left;
  int32_t to_right;
  int32_t balance_only;
};

template <class T>
t_genarbre<T>* zlk_genarbre_create(T item) {
  auto* n = static_cast<t_genarbre<T>*>(zlk_malloc(sizeof(t_genarbre<T>), "SYSCHECKMALLOC"));
  n->left = n->right = nullptr;
  n->balance = 0;
  n->first = (unsigned char)*zlk_genarbre_traits<T>::name(item);
  n->data = item;
  return n;
}

// strcmp's order. Most names of a table differ from the one sought in their
// first character, compared on the node without the call.
template <class T>
t_genarbre<T>* zlk_genarbre_find(const char* name, t_genarbre<T>* root) {
  const unsigned char first = (unsigned char)*name;
  while (root) {
    const int c = root->first != first ? int(root->first) - int(first) : strcmp(root->getName(), name);
    if (c == 0) return root;
    root = c > 0 ? root->left : root->right;
  }
  return nullptr;
}

template <class T>
t_genarbre_init<T> zlk_genarbre_insert_init(t_genarbre<T>* root) {
  return t_genarbre_init<T>{root, root, root, root, root, 0, 0, 1};
}

template <class T>
int zlk_genarbre_cherche_gauche(const char* key, t_genarbre_init<T>* p) {
  t_genarbre<T>* cur = p->current;
  if (cur->balance == 1) {
    p->update_start = cur;
    p->balance_only = 1;
  } else if (cur->balance == -1) {
    p->balance_only = 0;
    p->critical = cur;
    p->critical_parent = p->parent;
    bool l = strcmp(cur->left->getName(), key) > 0;
    p->to_left = l;
    p->to_right = !l;
  }
  if (!cur->left) return 1;
  p->parent = cur;
  p->current = cur->left;
  return 0;
}

template <class T>
int zlk_genarbre_cherche_droite(const char* key, t_genarbre_init<T>* p) {
  t_genarbre<T>* cur = p->current;
  if (cur->balance == -1) {
    p->update_start = cur;
    p->balance_only = 1;
  } else if (cur->balance == 1) {
    p->balance_only = 0;
    p->critical = cur;
    p->critical_parent = p->parent;
    bool l = strcmp(cur->right->getName(), key) > 0;
    p->to_left = l;
    p->to_right = !l;
  }
  if (!cur->right) return 1;
  p->parent = cur;
  p->current = cur->right;
  return 0;
}

template <class T>
t_genarbre<T>* zlk_genarbre_msj_bal_gauche(t_genarbre<T>* n) {
  if (n->balance == 0) n->balance = -1;
  else if (n->balance == 1) n->balance = 0;
  return n->left;
}

template <class T>
t_genarbre<T>* zlk_genarbre_msj_bal_droite(t_genarbre<T>* n) {
  if (n->balance == -1) n->balance = 0;
  else if (n->balance == 0) n->balance = 1;
  return n->right;
}

// Puts the new top x of the rotated subtree where critical was.
template <class T>
void zlk_genarbre_replace_critical(t_genarbre<T>** root, t_genarbre_init<T>* p, t_genarbre<T>* x) {
  t_genarbre<T>* a = p->critical;
  t_genarbre<T>* cp = p->critical_parent;
  if (cp == *root && cp == a) *root = x;
  else if (strcmp(cp->getName(), a->getName()) > 0) cp->left = x;
  else cp->right = x;
}

template <class T>
void zlk_genarbre_rotation_droite(t_genarbre<T>** root, t_genarbre_init<T>* p) {
  t_genarbre<T>* a = p->critical;
  t_genarbre<T>* b = a->left;
  a->left = b->right;
  b->right = a;
  a->balance = 0;
  b->balance = 0;
  zlk_genarbre_replace_critical(root, p, b);
}

template <class T>
void zlk_genarbre_rotation_gauche(t_genarbre<T>** root, t_genarbre_init<T>* p) {
  t_genarbre<T>* a = p->critical;
  t_genarbre<T>* b = a->right;
  a->right = b->left;
  b->left = a;
  a->balance = 0;
  b->balance = 0;
  zlk_genarbre_replace_critical(root, p, b);
}

template <class T>
void zlk_genarbre_rotation_gauche_droite(t_genarbre<T>** root, t_genarbre_init<T>* p) {
  t_genarbre<T>* a = p->critical;
  t_genarbre<T>* b = a->left;
  t_genarbre<T>* c = b->right;
  b->right = c->left;
  c->left = b;
  a->left = c->right;
  c->right = a;
  a->balance = c->balance == -1 ? 1 : 0;
  b->balance = c->balance == 1 ? -1 : 0;
  c->balance = 0;
  zlk_genarbre_replace_critical(root, p, c);
}

template <class T>
void zlk_genarbre_rotation_droite_gauche(t_genarbre<T>** root, t_genarbre_init<T>* p) {
  t_genarbre<T>* a = p->critical;
  t_genarbre<T>* b = a->right;
  t_genarbre<T>* c = b->left;
  b->left = c->right;
  c->right = b;
  a->right = c->left;
  c->left = a;
  a->balance = c->balance == 1 ? -1 : 0;
  b->balance = c->balance == -1 ? 1 : 0;
  c->balance = 0;
  zlk_genarbre_replace_critical(root, p, c);
}

// Inserts the item; null when its name is already present (the item stays
// the caller's and the tree is untouched).
template <class T>
t_genarbre<T>* zlk_genarbre_insert(T item, t_genarbre<T>** root) {
  zlk_genarbre_changed();
  const char* key = zlk_genarbre_traits<T>::name(item);
  if (!*root) return *root = zlk_genarbre_create(item);

  t_genarbre_init<T> p = zlk_genarbre_insert_init(*root);
  for (;;) {
    int c = strcmp(p.current->getName(), key);
    if (c == 0) return nullptr;
    if (c > 0 ? zlk_genarbre_cherche_gauche(key, &p) : zlk_genarbre_cherche_droite(key, &p)) break;
  }

  t_genarbre<T>* n = zlk_genarbre_create(item);
  if (strcmp(p.current->getName(), key) > 0) p.current->left = n;
  else p.current->right = n;

  if (p.balance_only) {
    t_genarbre<T>* x = p.update_start;
    for (;;) {
      int c = strcmp(x->getName(), key);
      if (c > 0) x = zlk_genarbre_msj_bal_gauche(x);
      else if (c < 0) x = zlk_genarbre_msj_bal_droite(x);
      else break;
    }
    return n;
  }

  t_genarbre<T>* a = p.critical;
  t_genarbre<T>* x = strcmp(a->getName(), key) <= 0 ? a->right : a->left;
  while (x != n) {
    if (strcmp(x->getName(), key) > 0) {
      x->balance = -1;
      x = x->left;
    } else {
      x->balance = 1;
      x = x->right;
    }
  }
  if (a->balance == -1) {
    if (p.to_left) zlk_genarbre_rotation_droite(root, &p);
    else zlk_genarbre_rotation_gauche_droite(root, &p);
  } else {
    if (p.to_left) zlk_genarbre_rotation_droite_gauche(root, &p);
    else zlk_genarbre_rotation_gauche(root, &p);
  }
  return n;
}

// The item at a 1-based position in name order; pos drops by one per node visited.
template <class T>
T zlk_genarbre_finddata(int& pos, t_genarbre<T>* root) {
  if (!root) return nullptr;
  T r = zlk_genarbre_finddata(pos, root->left);
  if (r) return r;
  if (--pos == 0) return root->data;
  return zlk_genarbre_finddata(pos, root->right);
}

template <class T, class F>
void zlk_genarbre_forall(t_genarbre<T>* root, F& f) {
  if (!root) return;
  zlk_genarbre_forall(root->left, f);
  f(root->data);
  zlk_genarbre_forall(root->right, f);
}

// Post-order; stops at the first true test.
template <class T, class F>
bool zlk_genarbre_forall_stopontrue(t_genarbre<T>* root, F& f) {
  if (!root) return false;
  bool r = false;
  if (root->left) r = zlk_genarbre_forall_stopontrue(root->left, f);
  if (root->right && !r) r = zlk_genarbre_forall_stopontrue(root->right, f);
  if (!r) r = f(root->data);
  return r;
}

template <class T>
void zlk_genarbre_voidfunc(t_genarbre<T>* root, void (*f)(T)) {
  if (!root) return;
  zlk_genarbre_voidfunc(root->left, f);
  f(root->data);
  zlk_genarbre_voidfunc(root->right, f);
}

// Disposes of every item and frees every node; the caller clears the root.
template <class T>
void zlk_genarbre_destroy(t_genarbre<T>* root) {
  if (!root) return;
  zlk_genarbre_changed();
  zlk_genarbre_destroy(root->left);
  zlk_genarbre_destroy(root->right);
  zlk_genarbre_traits<T>::destroy(root->data);
  free(root);
}

// ---- removal ----

template <class T>
void delete_balance_left_tree(t_genarbre<T>** link, int* height_decreased) {
  t_genarbre<T>* a = *link;
  if (a->balance == 0) {
    a->balance = 1;
    *height_decreased = 0;
  } else if (a->balance == -1) {
    a->balance = 0;
  } else {
    t_genarbre<T>* b = a->right;
    if (b->balance >= 0) {
      a->right = b->left;
      b->left = a;
      if (b->balance == 0) {
        a->balance = 1;
        b->balance = -1;
        *height_decreased = 0;
      } else {
        a->balance = 0;
        b->balance = 0;
      }
      *link = b;
    } else {
      t_genarbre<T>* c = b->left;
      int cb = c->balance;
      b->left = c->right;
      c->right = b;
      a->right = c->left;
      c->left = a;
      a->balance = cb == 1 ? -1 : 0;
      b->balance = cb == -1 ? 1 : 0;
      c->balance = 0;
      *link = c;
    }
  }
}

template <class T>
void delete_balance_right_tree(t_genarbre<T>** link, int* height_decreased) {
  t_genarbre<T>* a = *link;
  if (a->balance == 0) {
    a->balance = -1;
    *height_decreased = 0;
  } else if (a->balance == 1) {
    a->balance = 0;
  } else {
    t_genarbre<T>* b = a->left;
    if (b->balance <= 0) {
      a->left = b->right;
      b->right = a;
      if (b->balance == 0) {
        a->balance = -1;
        b->balance = 1;
        *height_decreased = 0;
      } else {
        a->balance = 0;
        b->balance = 0;
      }
      *link = b;
    } else {
      t_genarbre<T>* c = b->right;
      int cb = c->balance;
      b->right = c->left;
      c->left = b;
      a->left = c->right;
      c->right = a;
      a->balance = cb == -1 ? 1 : 0;
      b->balance = cb == 1 ? -1 : 0;
      c->balance = 0;
      *link = c;
    }
  }
}

// Unlinks the greatest name of the subtree at link and returns its node.
template <class T>
t_genarbre<T>* delete_move(t_genarbre<T>** link, int* height_decreased) {
  t_genarbre<T>* m = *link;
  if (m->right) {
    t_genarbre<T>* r = delete_move(&m->right, height_decreased);
    if (*height_decreased) delete_balance_right_tree(link, height_decreased);
    return r;
  }
  *link = m->left;
  *height_decreased = 1;
  return m;
}

template <class T>
void find_and_movefromarbre_elt_arbre(t_genarbre<T>** link, t_genarbre<T>* n, int& height_decreased) {
  t_genarbre<T>* x = *link;
  if (!x || !n) return;
  int c = strcmp(x->getName(), n->getName());
  if (c > 0) {
    find_and_movefromarbre_elt_arbre(&x->left, n, height_decreased);
    if (height_decreased) delete_balance_left_tree(link, &height_decreased);
    return;
  }
  if (c < 0) {
    find_and_movefromarbre_elt_arbre(&x->right, n, height_decreased);
    if (height_decreased) delete_balance_right_tree(link, &height_decreased);
    return;
  }
  t_genarbre<T>* r;
  if (!x->right) {
    r = x->left;
    height_decreased = 1;
  } else if (!x->left) {
    r = x->right;
    height_decreased = 1;
  } else {
    r = delete_move(&x->left, &height_decreased);
    r->left = x->left;
    r->right = x->right;
    r->balance = x->balance;
    if (height_decreased) delete_balance_left_tree(&r, &height_decreased);
  }
  free(x);
  *link = r;
}

// Removes the node and frees it; its item becomes the caller's.
template <class T>
void zlk_genarbre_movefromarbre(t_genarbre<T>** root, t_genarbre<T>* n) {
  zlk_genarbre_changed();
  int height_decreased = 0;
  find_and_movefromarbre_elt_arbre(root, n, height_decreased);
}

// Removes the node and disposes of its item.
template <class T>
void zlk_genarbre_delete(t_genarbre<T>** root, t_genarbre<T>* n) {
  T item = n->data;
  zlk_genarbre_movefromarbre(root, n);
  zlk_genarbre_traits<T>::destroy(item);
}
