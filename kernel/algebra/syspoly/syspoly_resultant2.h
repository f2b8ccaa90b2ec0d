// The real solutions of two polynomial equations in two variables with
// rational coefficients, each in a box where a solution is proved.
#pragma once
#include "algebra/syspoly/syspoly.h"

// solver_syspoly_2Q_resultant::solve (syspoly.h) eliminates each variable
// with a resultant, isolates the real roots of both
// eliminants, decides every pair of root intervals by a sign test on the
// box's edges or one Krawczyk step, and tries to separate the boxes left
// undecided with a linear form y + x/k. solve returns the count of boxes, 0
// when there is none (and after error 648, some box undecided), -1 on failure
// (647: an eliminant is 0, the equations share a factor; another constant
// eliminant means no solution); eps is the width asked of the root intervals
// (0: the machine epsilon).

struct t_rootlist;

// What solve does once the eliminants are isolated: ry holds the roots of
// Res_x (values of y), rx those of Res_y (values of x). The tests reach the
// box decisions through it with root intervals of their choice.
int syspoly_bivariate_boxes(t_cctx* ctx, double eps, const t_tableau* system, const couple* variables,
                            const t_rootlist& ry, const t_rootlist& rx, answer_syspoly& answer);
