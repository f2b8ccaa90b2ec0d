// Deleting a variable empties the array elements that depend on it, each told
// under its own name; the other elements keep their values.
dim a[1:2, 1:2]$
a[1, 1] = x + 1$ a[1, 2] = 3$ a[2, 1] = y*x^2$ a[2, 2] = y$
delete(x);
a[1, 1];
a[1, 2];
a[2, 1];
a[2, 2];
a;
// a variable of an array of variables leaves its record when deleted
dimvar T[1:3]$
delete(T_2);
T[1];
T[2];
T[3];
T;
