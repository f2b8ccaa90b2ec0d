// A one-operand function leaves a named operand alone, also when it fails.
s = 1+x$ try { t = abs(s)$ } catch { };
s;
c = 1+2$ d = conj(c)$ d; c;
typeof(2);
typeof(conj(1+c));
// An operand that evaluates to nothing.
macro none { };
try { abs(%none); } catch { };
// macro_optargs passes the caller's optional arguments in place, by reference.
macro args[...] { return size(macro_optargs); };
macro last[...] { return macro_optargs[size(macro_optargs)]; };
macro first[...] { return macro_optargs[1]; };
macro pass[...] { return %args[1, macro_optargs, 2]; };
%pass["a", "b", "c"];
%pass;
macro third[...] { return %last[1, macro_optargs]; };
%third["a", "b", "c"];
macro keep[...] { return %first[macro_optargs, "end"]; };
%keep;
macro twice[...] { return %args[macro_optargs, macro_optargs]; };
try { %twice["a"]; } catch { };
