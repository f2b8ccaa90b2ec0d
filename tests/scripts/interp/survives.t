// Inputs that once ended the kernel or corrupted its memory: each reports an
// error or gives its value inside try, the marker after it prints, and every
// named value keeps its value.
keep = 7$
// complex literal times a number
try { a = 2*i; } catch { }; _modenum = NUMDBL$ "alive";
// complex literal plus a number
try { a = 1 + i; } catch { }; _modenum = NUMDBL$ "alive";
// complex literal squared
try { a = I*I; } catch { }; _modenum = NUMDBL$ "alive";
// complex literal alone
try { i; } catch { }; _modenum = NUMDBL$ "alive";
// complex literal squared later
try { a = i$ b = a*a; } catch { }; _modenum = NUMDBL$ "alive";
// exponent sum past 2^31-1
try { a = x^2147483647 * x; } catch { }; _modenum = NUMDBL$ "alive";
// power past 2^31-1
try { a = (x^1000000000)^3; } catch { }; _modenum = NUMDBL$ "alive";
// square root of a number
try { t = 2^0.5; t; } catch { }; _modenum = NUMDBL$ "alive";
// negative power of a number
try { a = 2^-1; a; } catch { }; _modenum = NUMDBL$ "alive";
// one over a series
try { t = 1/x; } catch { }; _modenum = NUMDBL$ "alive";
// series over series
try { x/y; } catch { }; _modenum = NUMDBL$ "alive";
// square over its root
try { s = (1+x)^2$ p = s/(1+x); } catch { }; _modenum = NUMDBL$ "alive";
// conjugate of a series
try { conj(x); } catch { }; _modenum = NUMDBL$ "alive";
// real part of a series
try { real(1+x); } catch { }; _modenum = NUMDBL$ "alive";
// rational mode literal
try { _modenum = NUMRAT$ a = 1/3; } catch { }; _modenum = NUMDBL$ "alive";
// double interval mode literal
try { _modenum = NUMDBLINT$ a = 2; } catch { }; _modenum = NUMDBL$ "alive";
// quad interval mode literal
try { _modenum = NUMQUADINT$ a = 2; } catch { }; _modenum = NUMDBL$ "alive";
// multiprecision float mode complex literal
try { _modenum = NUMFPMP$ z = i; } catch { }; _modenum = NUMDBL$ "alive";
// argument by value passed on by reference
try { macro g[b] { b = 5; }; macro f[a] { %g[[a]]; return a; }; %f[1]; } catch { }; _modenum = NUMDBL$ "alive";
// an empty index, of a name that does not exist and of a string
try { u4[]; } catch { }; _modenum = NUMDBL$ "alive";
try { u = "abc"$ u[]; } catch { }; _modenum = NUMDBL$ "alive";
keep;
