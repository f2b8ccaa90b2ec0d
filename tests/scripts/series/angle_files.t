// Series files keep the exponentials of their series: a new session takes
// them from the file; one whose frequency is a series is named at the load.
loadidentificateur(s)$
deriv(s, phi);
deriv(s, psi);
loadidentificateurF(f)$
f - s;
deriv(f, phi) - deriv(s, phi);
cos(psi) - (H^2 + H^-2)/2;
loadidentificateur(w)$
W = expi(t, nu, 0)$
deriv(w, nu);
// an exponential the session holds as a power of its own takes its place
K = expi(th, 1, 0)$
loadidentificateur(g)$
g - (1 + exp(i/2)*K^2);
