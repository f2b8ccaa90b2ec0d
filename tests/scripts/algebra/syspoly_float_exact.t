// Floating equations reach the system solvers through an exact copy: with
// coefficients that doubles hold exactly, the roots found in doubles are the
// roots found from the same equations typed exactly, box by box.
_info off$
dim S[1:2]$
macro compare[e1, e2] {
  _modenum = NUMRATMP$ S[1] = e1$ S[2] = e2$ n1 = roots_interval(S, REAL, 0, B1, x, y)$
  _modenum = NUMDBL$ S[1] = e1$ S[2] = e2$ n2 = roots_interval(S, REAL, 0, B2, x, y)$
  if (n1 != n2) then { msg("not the same count\n"); } else {
    for k = 1 to n1 { for j = 1 to 2 {
      if (B2[k, 2*j-1] > B1[k, 2*j] || B2[k, 2*j] < B1[k, 2*j-1]) then { msg("boxes apart\n"); };
    }; };
  };
  n1;
};
%compare[10/4*x^2 + 7/8*y^2 + -4/8*x*y - 9/2, -7/4*x^2 - 4/2*y + (12)/8*x];
%compare[3/4*x^2 + 11/8*y^2 + -3/8*x*y - 8/2, -3/4*x^2 - -12/2*y + (-4)/8*x];
%compare[10/4*x^2 + 5/8*y^2 + 6/8*x*y - 10/2, 7/4*x^2 - 12/2*y + (-2)/8*x];
%compare[12/4*x^2 + 5/8*y^2 + -2/8*x*y - 9/2, -12/4*x^2 - -3/2*y + (9)/8*x];
%compare[4/4*x^2 + 5/8*y^2 + 5/8*x*y - 5/2, 2/4*x^2 - 10/2*y + (2)/8*x];
%compare[9/4*x^2 + 9/8*y^2 + 5/8*x*y - 10/2, -9/4*x^2 - -4/2*y + (10)/8*x];
%compare[10/4*x^2 + 3/8*y^2 + -1/8*x*y - 9/2, -11/4*x^2 - 8/2*y + (-3)/8*x];
%compare[4/4*x^2 + 12/8*y^2 + -3/8*x*y - 11/2, 4/4*x^2 - 8/2*y + (12)/8*x];
%compare[7/4*x^2 + 8/8*y^2 + -4/8*x*y - 5/2, -3/4*x^2 - 7/2*y + (8)/8*x];
%compare[4/4*x^2 + 8/8*y^2 + 6/8*x*y - 1/2, 8/4*x^2 - 7/2*y + (-11)/8*x];
