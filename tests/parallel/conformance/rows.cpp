// The families of parallel operations a script reaches, each with an input a
// little above the size at which its work may go to the scheduler (the runner
// tells the grain to post every split, so no row hangs on the machine's pace).
#include "parallel/conformance/conformance.h"

// (a new session but for _cpu: no name or setting of an earlier row is left)
const char* const g_conformance_reset = "reset$ _info off$";

namespace {
// A 6x6 Vandermonde matrix V and its determinant P by the product formula.
const char* const k_vandermonde6 =
    "_modenum = NUMRATMP$ V = [1,a,a^2,a^3,a^4,a^5 : 1,b,b^2,b^3,b^4,b^5 : 1,c,c^2,c^3,c^4,c^5 : "
    "1,d,d^2,d^3,d^4,d^5 : 1,e,e^2,e^3,e^4,e^5 : 1,f,f^2,f^3,f^4,f^5]$ "
    "P = (b-a)*(c-a)*(d-a)*(e-a)*(f-a)*(c-b)*(d-b)*(e-b)*(f-b)*(d-c)*(e-c)*(f-c)*(e-d)*(f-d)*(f-e)$";
}  // namespace

const std::vector<t_row> g_conformance_rows = {
    // dense recursive products, one coefficient of the result per index, and
    // the same product in the sparse form
    {"dense_product_double", t_agree::ordered, "_mode = POLP$ s = (1+x+y+z)^18$", "t = s*s$",
     "coef_ext(t, (x, 9), (y, 9), (z, 9)); coef_ext(t, (x, 5), (y, 5), (z, 5));"},
    {"dense_product_exact", t_agree::exact, "_modenum = NUMRATMP$ _mode = POLP$ s = (1+x+y+z)^18$", "t = s*s$",
     "coef_ext(t, (x, 9), (y, 9), (z, 9)); coef_ext(t, (x, 5), (y, 5), (z, 5));"},
    {"sparse_product_dense_input", t_agree::exact, "_modenum = NUMRATMP$ s = (1+x+y+z)^18$", "t = s*s$",
     "coef_ext(t, (x, 9), (y, 9), (z, 9)); coef_ext(t, (x, 5), (y, 5), (z, 5));"},
    {"dense_product_truncated", t_agree::exact,
     "_modenum = NUMRATMP$ _mode = POLP$ s = (1+x+y+z)^18$ G = ({(x, y, z), 30})$ usetronc(G)$", "t = s*s$",
     "coef_ext(t, (x, 6), (y, 6), (z, 4)); coef_ext(t, (x, 5), (y, 5), (z, 5)); coef_ext(t, (x, 5), (y, 5));"},
    {"dense_conjugate", t_agree::exact, "_modenum = NUMRATMP$ _mode = POLP$ s = (1+I*x+y/2+z+u)^10$", "c = conj(s)$",
     "coef_ext(c, (x, 3), (y, 2), (z, 1), (u, 4)); coef_ext(c, (x, 7), (u, 1));"},
    // sparse products and powers
    {"sparse_product_exact", t_agree::exact, "_modenum = NUMRATMP$ s = (1+x+y+z+u)^11$", "p = s*s$",
     "coef_ext(p, (x, 3), (y, 3), (z, 4), (u, 4)); coef_ext(p, (x, 1), (y, 2), (z, 3));"},
    {"sparse_power_exact", t_agree::exact, "_modenum = NUMRATMP$ s = (1+x+2*y+z/3+u)^6$", "p = s^4$",
     "coef_ext(p, (x, 3), (y, 3), (z, 4), (u, 4)); coef_ext(p, (x, 1), (y, 2), (z, 3));"},
    {"sparse_product_double", t_agree::rounding, "s = (1+x/3+y/7+z/11+u/13)^11$", "p = s*s$",
     "coef_ext(p, (x, 3), (y, 3), (z, 4), (u, 4)); coef_ext(p, (x, 1), (y, 2), (z, 3));"},
    // homogeneous blocks: products in doubles and in GMP rationals
    {"block_product_double", t_agree::ordered,
     "_mode = POLP$ inithomogene(3, 24)$ varhomogene(x, y, z)$ s = (1/3+x+y/7+z)^12$ homogene(s)$ _mode = POLH$",
     "w = s*s$", "coef_ext(w, (x, 6), (y, 6), (z, 6)); coef_ext(w, (x, 1), (y, 2), (z, 3));"},
    {"block_product_exact", t_agree::exact,
     "_modenum = NUMRATMP$ _mode = POLP$ inithomogene(3, 24)$ varhomogene(x, y, z)$ s = (1/3+x+y/7+z)^12$ "
     "homogene(s)$ _mode = POLH$",
     "w = s*s$", "coef_ext(w, (x, 6), (y, 6), (z, 6)); coef_ext(w, (x, 1), (y, 2), (z, 3));"},
    // conjugates of homogeneous blocks whose variables are conjugate pairs
    {"block_conjugate_pairs", t_agree::exact,
     "_modenum = NUMRATMP$ u = z1 + zb1 + z2 + zb2$ varconj((z1, zb1), (z2, zb2))$ _mode = POLP$ "
     "inithomogene(4, 24)$ varhomogene(z1, zb1, z2, zb2)$ h = (1 + (2+3*i)*z1 + zb1/3 + z2 + i*zb2)^12$ "
     "homogene(h)$ _mode = POLH$",
     "c = conj(h)$",
     "_mode = POLP$ invhomogene(c)$ coef_ext(c, (z1, 3), (zb1, 4), (z2, 1), (zb2, 2)); coef_ext(c, (z1, 12));"},
    // Fourier blocks
    // (every element used: blocks holding few numbers for their box take the
    // recursive product)
    {"fourier_product", t_agree::exact,
     "_modenum = NUMRATMP$ initcf((x, 0, 24), (y, 0, 24))$ a = convcf(((1+x/2)*(1+y))^24)$", "b = a*a$",
     "cfcoef_tabexp(b, C, E)$ size(C); C[100]; C[400]; C[625];"},
    // a script's parallel loop filling an array
    {"script_parallel_for", t_agree::exact,
     "dim T[1:3000]$ macro fill[n] { for m = 1 to 1 {\n//!zelk omp parallel for\nfor j = 1 to n { T[j] = j*j$ }; }; };",
     "%fill[3000]$", "s = sum k = 1 to 3000 { return T[k]; }; s; T[1234];"},
    // evaluation of a series over vectors by the compiled evaluator
    {"evalnum_vectors", t_agree::ordered, "X = vnumR(0, 1, 1/2000)$ Y = vnumR(1, 2, 1/2000)$",
     "v = evalnum((1+x/3+y/7)^12, REAL, (x, X), (y, Y))$", "size(v); v[1]; v[777]; v[2001];"},
    // element functions of MPFR and MPC vectors
    {"mpfr_vector_functions", t_agree::ordered, "_modenum = NUMFPMP$ _digits = 30$ v = vnumR(0, 1, 1/8000)$",
     "w = cos(v)$ e = exp(v)$", "size(w); w[1]; w[5555]; e[7999];"},
    {"mpc_vector_functions", t_agree::ordered, "_modenum = NUMFPMP$ _digits = 30$ v = vnumR(0, 1, 1/8000)*(1+I)$",
     "w = exp(v)$ c = cos(v)$", "size(w); w[1]; w[5555]; c[7999];"},
    // determinants of a matrix of series by fraction-free elimination, and
    // "interpol_modular", which leaves six variables to the integer grid
    {"det_bareiss_series", t_agree::exact,
     k_vandermonde6,
     "d1 = det(V, \"bareiss\")$", "d1 - P;"},
    {"det_interpol_modular", t_agree::exact,
     k_vandermonde6,
     "d2 = det(V, \"interpol_modular\")$", "d2 - P;"},
    {"det_minor_series", t_agree::exact,
     k_vandermonde6,
     "d3 = det(V, \"minor\")$", "d3 - P;"},
    // gcds of series over the integers (multimodular: inputs below the hundred
    // terms from which FLINT's gcd takes over) and modulo a prime
    {"gcd_multimodular", t_agree::exact,
     "_modenum = NUMRATMP$ g = (1+x+2*y+z)^3$ a = g*(3+x-y+z^2)^2$ b = g*(x*y-2+z)^2$",
     "h = gcd(a, b)$", "coef_ext(h, (x, 1), (y, 1), (z, 1)); coef_ext(h, (x, 1), (y, 2)); puismax(h, z);"},
    {"gcd_modular", t_agree::exact,
     "_modenum = NUMRATMP$ g = (1+x+2*y+z)^5$ a = g*(3+x-y+z^2)^4$ b = g*(x*y-2+z)^4$",
     "h = gcd(Mod(a, 1000003), Mod(b, 1000003))$", "h;"},
    // factors over the integers in one variable
    {"factor_univariate", t_agree::exact,
     "_modenum = NUMRATMP$ p = (x^3-2)*(x^5+x+1)*(x^2+3)^2*(x^7-x-1)*(x^4+x^3-5)$",
     "coef_factor(p, F, E)$", "F; E;"},
    // factors modulo a prime in two variables: the factor tree lifted a level
    // at a time, the nodes of a level in parallel
    {"factor_bivariate_modular", t_agree::exact,
     "_modenum = NUMRATMP$ p = 1$ for k = 1 to 5 { p = p*(x + k*y + y^3 + k^2)$ };",
     "coef_factor(Mod(p, 1000003), F, E)$", "F; E;"},
    // the resultant of two series in three variables
    {"resultant_series", t_agree::exact,
     "_modenum = NUMRATMP$ a = (1+x+y+z)^8 - z$ b = (x-y+2*z)^7 + 1$",
     "r = resultant(a, b, x)$", "coef_ext(r, (y, 3), (z, 5)); coef_ext(r, (y, 20)); puismax(r, z);"},
    // a polynomial system solved in proved boxes
    {"solve_nonlinear", t_agree::exact,
     "_modenum = NUMRATMP$ dim S[1:2]$ S[1] = x^2+y^2-1$ S[2] = x^3-y-x/3$",
     "n = roots_interval(S, REAL, 0, B, x, y)$", "n; B;"},
    // the simultaneous root finder
    {"roots_complex", t_agree::inclusion, "p = sum k = 0 to 120 { return (k+1)*x^k; }$",
     "n = roots_numeric(p, COMPLEX, 0, Z, E, F)$",
     "for j = 1 to n { msg(\"%.17g %.17g %.17g\\n\", real(Z[j]), imag(Z[j]), E[j]); };"},
    // Poisson brackets over several canonical pairs
    {"poisson_bracket", t_agree::exact,
     "resetcanon$ u = (1+q1+p1+q2+p2+q3+p3)^6$ h = (1+q1*p1+q2*p2/2+q3*p3)^5$ canonvar((q1, p1), (q2, p2), (q3, p3))$",
     "b = {u, h}$", "coef_ext(b, (q1, 2), (p1, 3), (q2, 1), (p2, 2), (q3, 0), (p3, 1)); coef_ext(b, (q1, 1), (p1, 1));"},
    // substitution into a dense polynomial
    {"dense_substitution", t_agree::exact,
     "_modenum = NUMRATMP$ _mode = POLP$ dimvar T[1:2]$ dim W[1:2]$ W[1] = 1+z$ W[2] = 2-z/3$ "
     "s = (1+T_1+T_2/2+z)^14$",
     "r = subst(s, T, W)$", "coef_ext(r, (z, 5)); coef_ext(r, (z, 13));"},
    // element functions of language arrays and products of matrices of series
    {"array_functions", t_agree::exact,
     "_modenum = NUMRATMP$ dim A[1:64]$ for j = 1 to 64 { A[j] = (1+x+j*y)^8$ };", "B = deriv(A, x)$",
     "coef_ext(B[7], (x, 3), (y, 2)); coef_ext(B[64], (x, 7), (y, 1));"},
    {"matrix_product", t_agree::exact,
     "_modenum = NUMRATMP$ dim M[1:12, 1:12]$ for k = 1 to 12 { for l = 1 to 12 { M[k, l] = (x+k*y+l)^3$ }; };",
     "N = M . M$", "coef_ext(N[3, 4], (x, 3), (y, 2)); coef_ext(N[12, 1], (x, 1), (y, 4));"},
    // orbits between elliptic elements and Cartesian coordinates
    {"elliptic_tables", t_agree::ordered,
     "dim E[1:6]$ E[1] = 1 + vnumR(1, 6000, 1)/6000$ E[2] = vnumR(1, 6000, 1)/100$ E[3] = 0.01 + 0*E[1]$ "
     "E[4] = 0.02 + 0*E[1]$ E[5] = 0.03 + 0*E[1]$ E[6] = 0.001 + 0*E[1]$",
     "ell_to_xyz(E, 1, P, V)$ xyz_to_ell(P, V, 1, F)$", "P[1][777]; V[2][3999]; F[2][1234]; F[5][6000];"},
    // the frequency search
    {"frequency_search", t_agree::ordered, "f = vnumR(1, 3000, 1)/1000 + 0.123$",
     "freqa(f, vnumR[1:0.3:0.07], K, FL, 6, 1e-9, D)$", "size(FL); K[1][17]; K[2][2222]; D[2999];"},
};
