// Loops marked by directive comments in procedures: the warnings of marks that
// cannot apply, the globals a procedure reads and writes, and marked loops run
// with errors, callees and settings that send them back to one processor.
_info on;
macro sq[x] { return x*x; };
macro sums[n] { for m = 1 to 1 {
  //!zelk omp parallel for
  for j = 1 to n { private s; s = %sq[j] + sum k = 1 to j { return k; }$ }; }; return n; };
%sums[500];
// An error in one iteration ends the loop; the session goes on.
macro fails[n] { for m = 1 to 1 {
  //!zelk omp parallel for
  for j = 1 to n { private s; if (j == 700) then { s = 1/0$ }; }; }; return n; };
try { %fails[1000]; } catch { "after the error"; };
// A callee that does not exist when the loop runs: the loop runs on one processor.
macro calls[n] { for m = 1 to 1 {
  //!zelk omp parallel for
  for j = 1 to n { private s; s = %nowhere[j]$ }; }; return n; };
try { %calls[3]; } catch { "the callee is missing"; };
// A callee that writes a global.
macro setg[x] { g = x$ return x; };
macro callsg[n] { for m = 1 to 1 {
  //!zelk omp parallel for
  for j = 1 to n { private s; s = %setg[j]$ }; }; return n; };
%callsg[3];
g;
// Marks that cannot apply.
macro bad1[n] { for m = 1 to 1 {
  //!zelk omp parallel
  for j = 1 to n { }; }; };
macro bad2[n] { for m = 1 to 1 {
  //!zelk OMP parallel for
  for j = 1 to n { }; }; };
macro bad3[n] { for m = 1 to 1 {
  //!zelk omp parallel for
  a = n; }; };
// (a mark first in a procedure applies to the loop after it)
macro bad4[n] {
  //!zelk omp parallel for
  for j = 1 to n { }; };
macro bad5[n] { for m = 1 to 1 {
  //!zelk omp parallel for
  for j = 1 to n { print(j); }; }; };
macro bad6[n] { for m = 1 to 1 {
  //!zelk omp parallel for
  for j = 1 to n { g = j; }; }; };
macro bad7[n] { for m = 1 to 1 {
  /*!zelk omp parallel for distribute */
  for j = 1 to n { t[j] = j; }; }; };
%bad3[5];
a;
// A directive typed outside a procedure is an ordinary comment.
for m = 1 to 1 {
  //!zelk omp parallel
  for j = 1 to 2 { }; };
// The globals a procedure reads and writes.
macro w[n] { g = n; h = g + q; return h; };
affmac w;
