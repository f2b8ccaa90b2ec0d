// A matrix holding a NaN or an infinity has no eigen problem for LAPACK, whose
// error handler would stop the process: it is refused first, in each layout
// and kind, and the session goes on.
n = log(-1.0)$ f = -log(0.0)$
dim m[1:2, 1:2]$ m[1,1] = 1$ m[1,2] = 2$ m[2,1] = 3$ m[2,2] = n$
eigenvalues(m);
eigenvectors(m, V, W);
m[2,2] = f$
eigenvalues(m);
m[1,1] = -f$ m[2,2] = 4$
eigenvectors(m, V, W);
dim z[1:2, 1:2]$ z[1,1] = 1$ z[1,2] = I$ z[2,1] = 3$ z[2,2] = n*I$
eigenvalues(z);
dim c[1:2]$ c[1] = vnumR[1:3]$ c[2] = vnumR[2:n]$
eigenvalues(c);
// finite neighbours are computed
m[1,1] = 1$
afftab(eigenvalues(m));
c[2] = vnumR[0:3]$
afftab(eigenvalues(c));
"alive";
