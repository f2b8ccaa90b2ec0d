// A huge degree in a script file: each refusal is caught and the later lines run.
try { _Exp(x, 2147483647); } catch { };
try { _Sin(x, 2147483647); } catch { };
try { bess(x, 2, 2147483647); } catch { };
bess(x, 2, -2147483648);
_Exp(x, 3);
