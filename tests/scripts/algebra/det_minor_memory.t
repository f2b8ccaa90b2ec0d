// Under a memory budget, a determinant by minors whose minor arrays the memory
// cannot hold reports error 724 with their size and gives no value; the
// session and its values live on, and the default method serves the matrix.
_modenum = NUMRATMP$
dim B[1:30, 1:30]$
for k = 1 to 30 { for j = 1 to 30 { B[k,j] = 0$ }; B[k,k] = x + k$ };
B[1,30] = y$
w = det(B, "minor");
"the session goes on";
p = 1$ for k = 1 to 30 { p = p*(x + k)$ };
det(B) - p;
