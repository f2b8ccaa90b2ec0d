// A procedure's statement reads a name before a library procedure in a later
// operand changes it: the read sees the value it had, as outside a procedure.
_userlibrary_path = "U/"$
_modenum = NUMRATMP$
dim T[1:2]$
T[1] = 1 + x$ e = T[1] + sett()$ e - 3 - x;
macro element { T[1] = 1 + x$ return T[1] + sett(); };
%element - 3 - x;
T[1];
macro product { T[1] = 1 + x/3$ return T[1]*T[1]*sett(); };
%product - 2*(1 + x/3)^2;
macro remade { T[1] = 1 + x$ return T[1]*redim(); };
%remade - 2 - 2*x;
T[1];
// a name the call assigns while it is read is refused, in a procedure or not
a = (1 + x)^2$ try { r = a + grow(a)$ } catch { };
a - (1 + x)^2;
macro named { a = (1 + x)^2$ return a + grow(a); };
try { %named; } catch { };
a - (1 + x)^2;
