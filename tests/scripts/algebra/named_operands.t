// det, eigenvalues and coef_factor read a named operand where it lives: the
// operand keeps its value, elements made in another numeric mode take this
// one as a copy would, and a result stored into the operand's own name
// replaces it only once the work is done.
_modenum = NUMRATMP$
M = [2, -1, 0 : -1, 2, -1 : 0, -1, 2]$
det(M); afftab(M);
"integers and one fraction";
R = [1, 2 : 3, 1/3]$ det(R); afftab(R);
"series elements";
N = [x, 1 : 1, x]$ det(N); det(N, "interpol_modular"); afftab(N);
"made in the double mode, read in NUMRATMP";
_modenum = NUMDBL$ P = [1/2, 1 : 1, 4]$ Q = [x/2, 1 : 1, x]$ _modenum = NUMRATMP$
det(P); afftab(P); det(Q); afftab(Q);
"eigenvalues in the double mode leave M as it was";
_modenum = NUMDBL$ afftab(eigenvalues(M)); _modenum = NUMRATMP$ afftab(M);
"coef_factor into its operand's own name";
f = x^2 - 1$ coef_factor(f, F, E)$ f; afftab(F);
coef_factor(f, f, E)$ afftab(f); afftab(E);
"eigenvectors into their operand's name";
_modenum = NUMDBL$ V = [2, 1 : 1, 2]$ eigenvectors(V, V)$ afftab(V);
V = [2, 1 : 1, 2]$ eigenvectors(V, W, V)$ afftab(W); afftab(V); _modenum = NUMRATMP$
"det stored into its operand's name";
M = det(M)$ M;
