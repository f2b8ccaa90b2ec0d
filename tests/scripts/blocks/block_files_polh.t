// Block series of double, complex double, GMP rational and GMP integer
// elements saved and read back in the mode POLH, dense and compacted; a
// d'Alembert series keeps its class through the binary file, writes its terms
// to a formatted one and follows changes of numeric mode.
_affhomog = 1$
_path = "d/"$
_mode = POLP$
inithomogene(2, 6)$
varhomogene(x, y)$
s = (1 + x/4 + y)^3$ homogene(s)$
z = (1 + I*x - y)^3$ homogene(z)$
_homog_compact = 1$
sc = x^5/8 + 3*x*y^3 - 1$ homogene(sc)$
zc = I*x^5 + 3*x*y^3 - 1$ homogene(zc)$
_homog_compact = 0$
_modenum = NUMRATMP$
q = (x/3 + y)^3$ homogene(q)$
n = (2*x - y)^4$ homogene(n)$
_homog_compact = 1$
qc = x^5/7 - 3*x*y^3 + 1/2$ homogene(qc)$
nc = x^5 + 3*x*y^3 - 1$ homogene(nc)$
_mode = POLH$
_modenum = NUMDBL$
t = s$ saveidentificateur(s); s = 0$ loadidentificateur(s); s - t;
t = z$ saveidentificateur(z); z = 0$ loadidentificateur(z); z - t;
t = sc$ saveidentificateur(sc); sc = 0$ loadidentificateur(sc); sc - t;
t = zc$ saveidentificateur(zc); zc = 0$ loadidentificateur(zc); zc - t;
// the exact kinds read in POLH, compared in their recursive form (their
// block sums are still to come)
_modenum = NUMRATMP$
t = q$ saveidentificateur(q); q = 0$ loadidentificateur(q);
t2 = n$ saveidentificateur(n); n = 0$ loadidentificateur(n);
t3 = qc$ saveidentificateur(qc); qc = 0$ loadidentificateur(qc);
t4 = nc$ saveidentificateur(nc); nc = 0$ loadidentificateur(nc);
_mode = POLP$
invhomogene(q)$ invhomogene(t)$ q - t;
invhomogene(n)$ invhomogene(t2)$ n - t2;
invhomogene(qc)$ invhomogene(t3)$ qc - t3;
invhomogene(nc)$ invhomogene(t4)$ nc - t4;
q;
_mode = POLP$
u = w + wb$
varconj((w, wb))$
inithdal(2, 6)$
varhdal(w, wb)$
d = w*wb/3 + (w*wb)^2$
hdal(d)$
saveidentificateur(d);
d = 0$
loadidentificateur(d);
d;
// its terms through a formatted file
e = d$
invhdal(e)$
saveidentificateurF(d);
loadidentificateurF(d);
d - e;
d = e$
hdal(d)$
// the exact class follows the double mode: 1/3 truncated toward zero
_modenum = NUMDBL$
d;
"alive";
