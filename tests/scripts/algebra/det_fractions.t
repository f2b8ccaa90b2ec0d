// Determinants of matrices of fractions: fractions are a field, so every
// method divides exactly; each method and the default minus the expansion
// by minors, entries with denominators, a zero pivot, a series variable.
_modenum = NUMRATMP$
fracvar(x)$
macro t[A] {
  private d;
  d = det(A, "minor")$
  d;
  det(A, "interpol") - d; det(A, "bareiss") - d;
  det(A, "interpol_modular") - d; det(A, "sparsebareiss") - d;
  det(A) - d;
};
A1 = [x+1, 2 : 1, x-1]$ %t[A1];
A2 = [1/(x+1), x : 2, x/(x-2)]$ %t[A2];
A3 = [0, 1/x, 1 : x, 0, 2 : 1, x^2, 1/(x+3)]$ %t[A3];
A4 = [x, 1, 0, 0 : 1, x, 1, 0 : 0, 1, x, 1 : 0, 0, 1, x]$ %t[A4];
A5 = [x*y, 1 : 1/(x+1), y]$ %t[A5];
A6 = [1/(x-1), 0, 0 : 1, 1/(x+1), 0 : 2, x, x]$ %t[A6];

