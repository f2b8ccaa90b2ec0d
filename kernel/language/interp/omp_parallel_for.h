// Running the loops accepted by the directive passes: on every worker of the
// scheduler, each taking iteration values from one shared counter, or
// sequentially when a condition fails.
#pragma once
#include "runtime/coef.h"

class t_cctx;
class t_idlist;
struct treeabs;
struct paraabs;

// Handler of et_omp_parallel_for nodes.
void tree_omp_parallel_for_int(t_cctx* cctx, int index, treeabs* node);
// True when the loop ran in parallel (start, end and step are then cleared, the
// borrowed ones excepted); false, with nothing touched, when the caller must run
// it sequentially.
bool tree_omp_parallel_for_run(t_cctx* cctx, const char* name, coef& start, coef& end, bool endborrowed, coef& step,
                               bool stepborrowed, paraabs* body, int index, const t_idlist* readglobals,
                               int directive);
