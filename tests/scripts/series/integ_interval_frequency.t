// Integration over an angle whose frequency is an interval: one that holds 0
// without being [0, 0] has no enclosing integral, error 714 in the recursive
// form as in the blocks, alone or beside other terms; [1, 2] divides and
// [0, 0] is secular.
_modenum = NUMDBLINT$
E = expi(lam, <-1|1>, 0)$
F = expi(mu, <1|2>, 0)$
G = expi(nu, <0|0>, 0)$
integ(F, mu);
integ(3*G, nu);
try { integ(E, lam); } catch { };
try { integ(2*E + lam, lam); } catch { };
try { integ(x*E*F, lam); } catch { };
_mode = POLP$
inithomogene(1, 4)$
varhomogene(x)$
// blocks in x under the exponential of lam
h = x*E$ homogene(h)$
try { integ(h, lam); } catch { };
// the exponential of lam among the block variables
reset$
_modenum = NUMDBLINT$
_mode = POLP$
E = expi(lam, <-1|1>, 0)$
inithomogene(2, 4)$
varhomogene(x, E)$
h = x*E$ homogene(h)$
try { integ(h, lam); } catch { };
"alive";
