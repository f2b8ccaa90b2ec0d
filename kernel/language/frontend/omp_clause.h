// Parallel pragma clause: a statement object made from a directive comment.
// Thin form: the class exists so that start-up numbers it first; the directive
// fields and running come with the parallel loops.
#pragma once
#include "language/frontend/tree_stmt.h"

class t_omp_clause : public t_tree_stmt_tmpl<t_omp_clause> {
 public:
  explicit t_omp_clause(const t_tree_loc& loc) : t_tree_stmt_tmpl(loc) {}
  t_omp_clause(const t_omp_clause& c, bool deep) : t_tree_stmt_tmpl(c, deep) {}
  t_tree_stmt* Vdup(bool deep) const override { return new t_omp_clause(*this, deep); }
};
