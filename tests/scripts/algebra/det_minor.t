// Determinants by expansion in minors, det(M, "minor"), on exact series: the
// Vandermonde determinant against its product formula on every processor and
// on one, a bivariate matrix against the other methods, the zero and order-1
// cases, and the orders the minor arrays cannot serve (error 724, no value).
_modenum = NUMRATMP$
V = [1, a, a^2, a^3, a^4 : 1, b, b^2, b^3, b^4 : 1, c, c^2, c^3, c^4 : 1, d, d^2, d^3, d^4 : 1, e, e^2, e^3, e^4]$
P = (b-a)*(c-a)*(d-a)*(e-a)*(c-b)*(d-b)*(e-b)*(d-c)*(e-c)*(e-d)$
"Vandermonde, every processor and one";
det(V, "minor") - P;
n = _cpu$
_cpu = 1$
det(V, "minor") - P;
_cpu = n$
"a bivariate 6 x 6 matrix: by minors, less the other methods";
R = [2*x-y+2, 4*y-3, 4*x+y-4, 0, -3*x-2*y+3, 4*x+2*y-1 : x+y+4, 0, 4*x+3*y, -2*x-y, -x-2*y+3, -3*x+3*y+1 : -2*x-2, -2*y-4, -2*x-4*y+3, -x+3*y+4, 4*x+4*y+1, 0 : 2*x+4*y-4, -3*x-3*y-3, -2*x-2*y+4, 0, -2*x-2*y-2, -3*x+4*y : 4*x-3*y-1, -3*x-4*y-4, -4*x-4*y+1, 0, 0, -4*x-3*y-4 : x-y+3, 2*x+4*y, -x-2, 3*x+4*y+3, -x-y+2, 3*x-2*y-3]$
D = det(R, "minor")$
D - det(R, "interpol");
D - det(R, "bareiss");
D - det(R);
"a zero row, then order 1";
Z = [x, y, 1 : 0, 0, 0 : y, x, 2]$
det(Z, "minor");
O = [x/3 - y]$
det(O, "minor");
M = [x, 1 : 1, x]$
det(M, "minor");
"order 34: refused, and the default method still serves";
dim B[1:34, 1:34]$
for k = 1 to 34 { for j = 1 to 34 { B[k,j] = 0$ }; B[k,k] = x$ };
w = det(B, "minor");
det(B);
