// Running the loops accepted by the directive passes: on every worker of the
// scheduler, each taking iteration values from one shared counter, or
// sequentially when a condition fails.
#pragma once
#include <cstdint>
#include "runtime/records/records.h"

class t_cctx;
class t_idlist;
class t_idcommon;
class t_constante;
struct treeabs;
struct paraabs;
struct elt_runpile;

inline bool omp_iteration_left(int64_t d, int64_t end, int64_t step) {
  return (step > 0 && d <= end) || (step < 0 && d >= end);
}

// The loop variable and the loop-body frame (with a stack of its own) of one
// runner of a parallel loop, pushed on the context for the object's life.
class t_omp_loopframe {
 public:
  t_omp_loopframe(t_cctx* cctx, const char* name);
  ~t_omp_loopframe();
  t_omp_loopframe(const t_omp_loopframe&) = delete;
  t_omp_loopframe& operator=(const t_omp_loopframe&) = delete;
  // Binds one more name in the frame, which takes value over; false (value
  // deleted) when the name is taken.
  bool bind(const char* name, short flag, t_idcommon* value);
  // One iteration: the body with the loop variable at d; the names it made
  // in the frame are deleted afterwards.
  void run(int64_t d, paraabs* body);

 private:
  t_cctx* m_cctx;
  t_constante* m_value;
  elt_runpile* m_frame;
};

// Handler of et_omp_parallel_for nodes.
void tree_omp_parallel_for_int(t_cctx* cctx, int index, treeabs* node);
// True when the loop ran in parallel (start, end and step are then cleared, the
// borrowed ones excepted); false, with nothing touched, when the caller must run
// it sequentially.
bool tree_omp_parallel_for_run(t_cctx* cctx, const char* name, coef& start, coef& end, bool endborrowed, coef& step,
                               bool stepborrowed, paraabs* body, int index, const t_idlist* readglobals,
                               int directive);
