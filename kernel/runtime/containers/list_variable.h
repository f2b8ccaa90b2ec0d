// Singly linked list of variables. The cells belong to the list, the variables
// do not.
#pragma once
#include <cstdint>

class t_variable;

struct list_variable {
  t_variable* variable;
  list_variable* next;
  int size() const {
    int n = 0;
    for (const list_variable* l = this; l; l = l->next) ++n;
    return n;
  }
};

// An empty cell (variable and next null).
list_variable* cree_listvar();
// A copy cell by cell; the variables are shared.
list_variable* duplist_variable(const list_variable* l);
void list_var_delete(list_variable* l);
void list_var_delete_headonly(list_variable* l);

// Walks a list: end() is true while a cell remains.
class t_list_variable_const_iterator {
 public:
  explicit t_list_variable_const_iterator(const list_variable* l) : m_cur(l) {}
  bool end() const { return m_cur != nullptr; }
  t_variable* get() const { return m_cur->variable; }
  bool islast() const { return m_cur->next == nullptr; }
  void next() { m_cur = m_cur->next; }

 private:
  const list_variable* m_cur;
};
