// What a numpy user writes: a formatted write read back, a savetxt file with
// its # header, a matrix times a vector, eigenvalues written to a file, ranges
// and vectors of different lengths.
_path = ""$
v = vnumR[1:2:3]$
write("w.txt", "%.17g", v);
vnumR r$ read("w.txt", r)$ afftab(r);
vnumR t, x$ read("saved.txt", t, x)$ afftab(x);
vnumR y$ read("saved.txt", [2:3], y)$ afftab(y);
read("bad.txt", t, x);
A = [2, 1 : 1, 3]$
u = A . vnumR[1:2]$ typeof(u); afftab(u);
A . 3;
E = eigenvalues(A)$ typeof(E);
write("e.txt", E);
write("e.txt", dimtovnumC(E))$ vnumC z$ read("e.txt", z)$ size(z);
eigenvectors(A, V, L)$ w = V[1:2, 1]$ d = A . w - L[1]*w$ if (max(abs(d)) < 1e-14) then { "an eigenvector"; };
m = [1, 2 : 3, 4]$ typeof(m[:, 1]); afftab(m[:, 1]);
size(vnumR(0, 0.3, 0.1)); size(vnumR(0, 0.35, 0.1));
afftab(vnumR[1:2:3] + vnumR[1:2]);
