// The listings of every identifier: bilan (names and types) and stat with no
// argument (statistics type by type); cls clears the screen.
stat;
bilan;
s = 1 + x$
v = vnumR[1 : 2]$
c = "text"$
dim t[1:2]$
t[1] = 3$
bilan;
stat;
// a procedure's own names are listed after the global ones
macro m[n] { private a; a = n$ bilan; return 0; };
%m[2]$
// at no terminal, the escape of the screen's clearing
cls;
"after";
