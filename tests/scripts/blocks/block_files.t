// Block series through the binary series files: saved and read back equal,
// dense and compacted, with double and complex elements; and an exact block
// series following changes of numeric mode.
_affhomog = 1$
_path = "d/"$
_mode = POLP$
inithomogene(2, 6)$
varhomogene(x, y)$
s = (1 + x + y)^2$
homogene(s)$
t = s$
saveidentificateur(s);
s = 0$
loadidentificateur(s);
s - t;
z = (1 + I*x - y)^3$
homogene(z)$
t = z$
saveidentificateur(z);
z = 0$
loadidentificateur(z);
z - t;
_homog_compact = 1$
u = x^5 + 3*x*y^3 - 1$
homogene(u)$
t = u$
saveidentificateur(u);
u = 0$
loadidentificateur(u);
u - t;
_homog_compact = 0$
_modenum = NUMRATMP$
q = (x/10 + y)^2$
homogene(q)$
// the exact block in the double mode: 1/100 truncated toward zero
_modenum = NUMDBL$
q;
// the exact block shown in the MPFR mode, as its numbers would be
_modenum = NUMRATMP$
r = x/3 + y$
homogene(r)$
_modenum = NUMFPMP$
r;
"alive";
