// The real solutions of n polynomial equations in n variables with rational
// coefficients, each in a box where a solution is proved.
#pragma once
#include <cstdint>
#include <vector>
#include "algebra/syspoly/syspoly.h"

struct t_rootlist;

// solver_syspoly_NQ_resultant::solve (syspoly.h) eliminates all variables
// but one with a Dixon resultant, for each variable
// in turn, isolates the eliminants' real roots, and decides every combination
// of one root interval per variable by Miranda's sign test (tried for every
// assignment of the equations to the variables) or up to three Krawczyk
// passes. solve returns the count of boxes, 0 when there is none (and after
// error 648, some box undecided), -1 on failure (647: an eliminant is 0;
// another constant eliminant means no solution); eps is the width asked of
// the root intervals (0: the machine epsilon).

// What solve does once the eliminants are isolated, roots[i] holding those of
// variable i. The tests reach the box decisions through it with root
// intervals of their choice.
int syspoly_nvariate_boxes(t_cctx* ctx, const t_tableau* system, const couple* variables,
                           const std::vector<t_rootlist>& roots, answer_syspoly& answer);

// Every permutation of 0 .. n-1, n integers each, the identity first, in the
// order of the swaps of position d with d, d+1, ..., n-1 at each depth d;
// false after error 375 when the n!·n integers could not be held twice over.
bool generate_permute(int32_t n, std::vector<int32_t>& out);
