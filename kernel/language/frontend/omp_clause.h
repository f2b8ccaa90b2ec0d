// Parallel pragma clause: a statement object made from a directive comment, the
// value of a parsed directive and the name lists both carry.
#pragma once
#include <cstdio>
#include "language/frontend/tree_stmt.h"

class t_cctx;

// One name of a name list; it points into a syntax tree and is not owned.
class t_omp_private {
 public:
  explicit t_omp_private(const char* name) : m_name(name) {}
  const char* getname() const { return m_name; }

 private:
  const char* m_name;
};

// Private and public names of a region. With the all-private flag every name
// counts as private except the public ones.
class t_list_omp_private {
 public:
  struct node {
    t_omp_private entry;
    node* next;
  };
  t_list_omp_private() = default;
  ~t_list_omp_private() { clearall(); }
  t_list_omp_private(const t_list_omp_private&) = delete;
  t_list_omp_private& operator=(const t_list_omp_private&) = delete;

  // At the head of the private names (isprivate) or of the public names.
  void addhead(const char* name, bool isprivate);
  bool find(const char* name, const t_omp_private*& entry) const;
  bool find(const char* name) const {
    const t_omp_private* e = nullptr;
    return find(name, e);
  }
  void setprivateall() { m_all = true; }
  bool isprivateall() const { return m_all; }
  // Empties the private names only.
  void clear();
  void copyto(t_list_omp_private& other) const;
  t_list_omp_private* copy() const;
  // other takes this list's private names; it gets a copy of the public names
  // and this list's flag, which this list then loses.
  void moveto(t_list_omp_private& other);
  const node* begin() const { return m_private; }
  const node* begin_public() const { return m_public; }

 private:
  void clearall();
  static node* duplicate(const node* l);
  static void release(node*& l);
  bool m_all = false;
  node* m_private = nullptr;
  node* m_public = nullptr;
};

enum elangomp_directive { elangomp_none = 0, elangomp_parallel_for = 1, elangomp_parallel_for_distribute = 2 };
enum elangomp_workshare { elangomp_workshare_none = 0 };

// The value of a parsed directive.
struct t_langomp_token {
  int directive = elangomp_none;
  int workshare = elangomp_workshare_none;
  int subsection = 0;
  char* identifier = nullptr;                 // text of the last identifier scanned, owned
  t_list_omp_private* privatelist = nullptr;  // owned; never filled by this directive language
  t_langomp_token() = default;
  t_langomp_token(const t_langomp_token& o);
  t_langomp_token& operator=(const t_langomp_token& o);
  ~t_langomp_token();
};

class t_omp_clause : public t_tree_stmt_tmpl<t_omp_clause> {
 public:
  explicit t_omp_clause(const t_tree_loc& loc) : t_tree_stmt_tmpl(loc) {}
  // Takes the token's private list over.
  t_omp_clause(const t_tree_loc& loc, t_langomp_token& token);
  t_omp_clause(const t_omp_clause& c, bool deep);
  ~t_omp_clause() override;
  t_tree_stmt* Vdup(bool deep) const override;
  void Vdebug(FILE* f) const override;

  // Detaches the cell at link (link then points at the cell that followed it)
  // and appends it to the clause's statements.
  void append(lparaabs*& link);

  t_list_omp_private* get_ptr_listmacro() { return &m_listmacro; }
  const t_list_omp_private* get_ptr_listmacro() const { return &m_listmacro; }
  const t_list_omp_private* getprivatelist() const { return m_private; }
  int getdirective() const { return m_directive; }
  void setdirective(int d) { m_directive = d; }
  int getworkshare() const { return m_workshare; }
  int getworkshare_subsection() const { return m_subsection; }
  bool isenable() const { return m_enable; }
  void disable() { m_enable = false; }

  // Running belongs to the interpreter, which defines these two.
  void run(t_cctx* cctx, int index);
  bool checkmacrothreadsafe(t_cctx* cctx) const;

 private:
  t_list_omp_private m_listmacro;  // procedures called in the clause (names borrowed from the tree)
  t_list_omp_private* m_private = nullptr;
  int m_directive = elangomp_none;
  int m_workshare = elangomp_workshare_none;
  int m_subsection = 0;
  bool m_enable = true;
};
