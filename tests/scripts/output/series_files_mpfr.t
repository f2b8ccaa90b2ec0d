// MPFR and MPC coefficients go to the binary and the formatted series files and
// come back with every digit; loaded later they take the context's precision,
// and in the double mode they become doubles.
_path = "d/"$
_modenum = NUMFPMP$ _modenum_prec = 30$ _affc = 4$
s = 1/3 + x*sqrt(2) - (1+2*i)/7*y^2$
saveidentificateur(s, "sb", "binary");
saveidentificateurF(s, "sf", "text form");
b = load_filename("sb");
t = loadf_filename("sf");
b - s;
t - s;
c = exp(1)$
z = 2 - i/3$
saveidentificateur(c);
saveidentificateurF(z);
c0 = c$ z0 = z$
c = 0$ z = 0$
loadidentificateur(c);
loadidentificateurF(z);
c - c0;
z - z0;
_modenum_prec = 50$
b = load_filename("sb");
t = loadf_filename("sf");
_modenum = NUMDBL$ _affc = 1$
b = load_filename("sb");
t = loadf_filename("sf");
