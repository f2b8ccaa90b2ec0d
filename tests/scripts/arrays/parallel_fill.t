// A parallel loop fills an array; every element is written once.
dim t[1:1000]$
macro fill[n] { for m = 1 to 1 {
  //!zelk omp parallel for
  for j = 1 to n { t[j] = j*j$ }; }; };
%fill[1000]$
s = sum k = 1 to 1000 { return t[k]; };
