// switch runs the first matching case in source order, else the default part;
// a case value that fails is an error like any other.
s = 1 + x$
switch (s) { case x: { "x"; }; case 2*x, x+1: { "second case"; }; case 1+x: { "later match"; }; };
switch (s) { case x: { "no match"; }; };
switch (s) { case x: { "no match"; }; else { "default"; } };
try { switch (s) { case nosuch(1): { "not run"; }; }; } catch { "caught"; };
"after";
