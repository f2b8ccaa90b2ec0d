// A name waiting as the target of an assignment cannot be changed by the
// procedure that computes its value.
macro setv[v] { v = 2; return 1; };
t = 0$ t = %setv[[t]];
