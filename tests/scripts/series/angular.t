// Exponentials of an angle declared by expi, their refusals, and the
// conjugate partner an exponential gets from varconj.
E = expi(lam, 1, 0)$
E;
typeof(E);
u = x$
try { x = expi(x, 1, 0); } catch { "x from itself"; };
try { G = expi(E, 1, 0); } catch { "an exponential as the angle"; };
try { lam = expi(mu, 1, 0); } catch { "an angle with exponentials"; };
s = 1 + y$ make_link((w, s))$
try { w = expi(t, 1, 0); } catch { "a linked variable"; };
// redefined on another angle: E leaves lam's exponentials, lam may now depend
E = expi(nu, 2, 0)$
lam = expi(mu, 1, 0)$
try { nu = expi(mu, 1, 0); } catch { "nu has E"; };
// the conjugate of an exponential is the same angle with both coefficients
// negated
E2 = expi(t, 2, 1)$ u = F$
varconj((E2, F));
conj(E2^3) - F^3;
// with no registered conjugate, the conjugate of G^3 is G^-3 (G on an angle
// of its own: t has E2 and F, of which exp(3*i*t) is no power)
G = expi(tg, 3, 0)$
conj(G^3) - G^(-3);
// a partner linked to a series loses its link
s2 = 2 + y$ make_link((K, s2))$
varconj((G, K));
K;
_modenum = NUMRAT$
E3 = expi(t3, 1/2, 0)$ u = F3$
varconj((E3, F3));
// one angle keeps its commensurable frequencies as powers of one exponential:
// a second exponential of t is refused, saying what to write
try { H = expi(t, 4, 2); } catch { "H is E2^2"; };
try { H = expi(t, 1, 0); } catch { "E2 is H^2"; };
try { H = expi(t, 1/3, 0); } catch { "both are powers of exp(i*t/3)"; };
