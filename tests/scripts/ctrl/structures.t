// Structure types: fields, methods with the implicit self, private members,
// and redeclaration. Each error sits in a try so that the script goes on.
struct pt { x, y; }; pt p; p@x = 3$ p@y = 4$ macro pt@norm2 { return x*x + y*y; }; q = p%norm2;
p; z = p@x + p@y;
// A method assigns fields through self and calls another method by its plain name.
macro pt@scale[k] { x = x*k; y = y*k; return %norm2; }; r = p%scale[2]$ r; p@y;
// The declaration keeps its own body: running it twice declares the same method.
for j = 1 to 2 { macro pt@getx { return x; }; }; o = p%getx;
// A structure passed by value is read only; by reference its method runs on it.
macro byval[o] { return o@x; }; %byval[p];
macro setbyval[o] { o@x = 0; }; try { %setbyval[p]; } catch { };
macro methodbyval[o] { return o%norm2; }; try { %methodbyval[p]; } catch { };
macro methodbyref[o] { o@x = 1; return o%norm2; }; %methodbyref[[p]];
affmac pt@norm2;
try { macro pt@bad[x] { }; } catch { };
try { macro nost@m { }; } catch { };
try { p@w = 1; } catch { };
try { pt u; v = u%norm2; } catch { };
try { c = 5$ c%norm2; } catch { };
try { nobody%norm2; } catch { };
try { p%nosuch; } catch { };
struct sec { a; private b; }; sec s; s@a = 1$
try { s@b = 2; } catch { };
macro sec@setb[v] { b = v; return b; }; s%setb["set"];
private macro sec@hidden { return "hidden"; };
try { s%hidden; } catch { };
macro sec@viaplain { for j = 1 to 1 { t = %hidden; }; return t; }; s%viaplain;
// Redeclaring a type deletes its objects.
struct pt { x, y, w; };
try { p; } catch { };
pt p; p@w = "new field"$ p@w;
// A procedure that returns a list of values gives the array of them.
macro ml { return (1, 2); };
try { l = %ml; } catch { };
l; l[2];
