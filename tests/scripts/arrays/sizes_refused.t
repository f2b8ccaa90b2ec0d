// Sizes a script chose that cannot be held: the whole request is refused
// before anything is made (375), or the system refuses a block (436); the
// statement fails and the session and every named value live on.
_cpu = 1$
x = 5$ a = 7$ V = 8$ v = vnumR[1:2:3]$
dim a[1:2000000000];
vnumC V([1:2147483647]);
vnumR W[1:2147483647]([1:2]);
dimvar X[1:2147483647];
// fifty vectors each of which alone would pass the count check
vnumR u[1:50]([1:2147483647]);
// blocks the system refuses (each larger than the limit, smaller than the
// machine's memory): the first vector of three, a range, a resize
vnumR u[1:3]([1:300000000]);
w = vnumR(1, 3e8);
resize(v, 300000000);
x; a; V; v[3];
// the same forms within the limit
dim a[1:2]; vnumR u[1:2]([1:3]); resize(v, 4);
size(a); size(u[2]); v;
// with workers
_cpu = 4$
vnumR u[1:50]([1:2147483647]);
vnumR u[1:3]([1:300000000]);
w = vnumR(1, 3e8);
resize(v, 300000000);
size(u[2]); v;
