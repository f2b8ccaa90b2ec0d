// Declaring, listing, calling and deleting procedures. Each error sits in a try
// so that the script goes on.
@;
macro f[a, b] { return b; }; macro g { return "g"; }; @;
c = %f["x", "y"];
try { %f[1]; } catch { };
try { %f[1, 2, 3]; } catch { };
%g;
macro set5[v] { v = "set"; }; n = "unset"$ %set5[[n]]$ n;
macro byval[v] { return v; }; m = "kept"$ %byval[m]; m;
macro second[a, ...] { return macro_optargs[2]; }; %second[1, "b", "c"];
try { %second[1, "b"]; } catch { };
macro only[...] { return "no argument needed"; }; %only;
macro pass[...] { return %second[0, macro_optargs]; }; %pass["p", "q"];
macro two { return "one"; return "two"; }; %two;
macro none { }; %none;
try { nosuch(1); } catch { };
try { %nosuch; } catch { };
private macro h { return "h"; };
%h;
try { macro dup[a, a] { }; } catch { };
effmac g;
try { %g; } catch { };
macro mul[a, b] { return a*b; }; c = %mul[2, 3];
macro inc[v] { v = v + 1; }; n = 1$ %inc[[n]]$ n;
macro opt[a, ...] { return size(macro_optargs); }; %opt[1, 2, 3]; %opt[1];
effmacros; @;
