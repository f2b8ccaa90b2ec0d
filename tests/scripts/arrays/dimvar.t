// Arrays of variables: elements named after the array, read through the
// array, ranges that stay arrays of the same variables, bounds checked.
T_2 = 1 + x$
dimvar T[1:3]$
typeof(T);
T;
T_2;
T[2] - T_2;
dimvar M[1:2, 0:1]$
M[1, 0]; M[1, 1]; M[2, 0]; M[2, 1];
U = T[2:3]$
typeof(U);
U;
U[3] - T_3;
T[0:2];
T[1:3] = U;
// an element takes another variable; the variable it held keeps its value
T[2] = y$
T[2] - y;
T_2;
// a value that is not a variable is refused and nothing changes
T[1] = 3;
T[1] = x + 1;
T[1] - T_1;
// a selection takes the variables of a variable array of its shape
M[2, :] = U$
M[2, 0] - T_2;
M[2, 1] - T_3;
M[1, 0] - M_1_0;
M[1, :] = 5;
M[1, :] = T;
// a name bound through an element: a variable takes the place, an array of
// variables or a bound outside the array is refused
T[3] := z$
T[3] - z;
T[2] := U;
T[0] := z;
T[1:2] := U$
T[1] - T_2;
