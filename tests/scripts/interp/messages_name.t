// Messages name what they are about: print and read without a numbers file,
// fields of structures deleted with a variable, a structure declared in a
// parallel loop.
print(1.5);
y = read;
struct pt { u, v; }; pt p; p@u = 1+x$ p@v = 2$ q = p$
struct box { inner; }; box b; b@inner = p$
delete(x);
macro declares[n] { for m = 1 to 1 {
  //!zelk omp parallel for
  for j = 1 to n { struct a { f; }; }; }; };
