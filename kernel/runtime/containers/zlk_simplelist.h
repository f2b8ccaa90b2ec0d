// Singly linked lists of values: short lists of the object model and the
// interpreter. No count and no tail pointer; the lists stay short, so the
// operations that need the tail walk the list.
#pragma once
#include <cstdint>

template <class T>
class t_listsinglenode {
 public:
  explicit t_listsinglenode(T& v) : m_next(nullptr), m_value(v) {}
  explicit t_listsinglenode(const T& v) : m_next(nullptr), m_value(v) {}
  t_listsinglenode(const t_listsinglenode&) = delete;
  t_listsinglenode& operator=(const t_listsinglenode&) = delete;

  T* get() { return &m_value; }
  const T* get() const { return &m_value; }
  t_listsinglenode* next() { return m_next; }
  const t_listsinglenode* next() const { return m_next; }
  void setnext(t_listsinglenode* n) { m_next = n; }

 private:
  t_listsinglenode* m_next;
  T m_value;
};

// Walks a list and inserts before the current node (after the previous one),
// so successive inserts keep their order.
template <class T>
class t_listsinglenode_iterator {
 public:
  using node = t_listsinglenode<T>;
  explicit t_listsinglenode_iterator(node*& head) : m_cur(head), m_prev(nullptr), m_link(&head) {}

  // True while the iterator is on a node.
  bool end() const { return m_cur != nullptr; }
  T* get() { return m_cur->get(); }
  node*& getnode() { return m_cur; }
  void next() {
    m_prev = m_cur;
    m_cur = m_cur->next();
  }
  void prepare_addtotail() {
    while (m_cur) next();
  }
  void insert(const T& v) {
    node* n = new node(v);
    n->setnext(m_cur);
    if (m_prev)
      m_prev->setnext(n);
    else
      *m_link = n;
    m_prev = n;
  }

 private:
  node* m_cur;
  node* m_prev;
  node** m_link;
};

template <class T>
class t_listsinglenode_constiterator {
 public:
  explicit t_listsinglenode_constiterator(const t_listsinglenode<T>* n) : m_cur(n) {}
  bool end() const { return m_cur != nullptr; }
  const T* get() const { return m_cur->get(); }
  void next() { m_cur = m_cur->next(); }

 private:
  const t_listsinglenode<T>* m_cur;
};

template <class T>
class t_simplelist {
 public:
  using node = t_listsinglenode<T>;
  using iterator = t_listsinglenode_iterator<T>;
  using const_iterator = t_listsinglenode_constiterator<T>;

  t_simplelist() : m_head(nullptr) {}
  ~t_simplelist() { clear(); }
  t_simplelist(const t_simplelist&) = delete;
  t_simplelist& operator=(const t_simplelist&) = delete;

  iterator begin() { return iterator(m_head); }
  const_iterator begin() const { return const_iterator(m_head); }

  void addhead(const T& v) {
    node* n = new node(v);
    n->setnext(m_head);
    m_head = n;
  }
  void addtail(const T& v) {
    iterator it = begin();
    it.prepare_addtotail();
    it.insert(v);
  }
  void clear() {
    node* n = m_head;
    while (n) {
      node* cur = n;
      n = n->next();
      delete cur;
    }
    m_head = nullptr;
  }
  void moveto(t_simplelist& target) {
    if (&target == this) return;
    target.clear();
    target.m_head = m_head;
    m_head = nullptr;
  }
  void copyto(t_simplelist& target) const {
    if (&target == this) return;
    target.clear();
    node* last = nullptr;
    for (const node* n = m_head; n; n = n->next()) {
      node* c = new node(*n->get());
      if (last)
        last->setnext(c);
      else
        target.m_head = c;
      last = c;
    }
  }
  int32_t getcount() const {
    int32_t c = 0;
    for (const node* n = m_head; n; n = n->next()) ++c;
    return c;
  }

 private:
  node* m_head;
};
