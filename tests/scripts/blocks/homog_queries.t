// Lowest and highest powers of a variable in block series of both kinds equal
// those of the same series in recursive form; the real and imaginary parts of
// a block series of either kind are those of its recursive form (a d'Alembert
// series of alternating sum 0 keeps its class, another one leaves the
// d'Alembert blocks).
_affhomog = 1$
_info off$
_mode = POLP$
u = z + zb$
varconj((z, zb))$
inithdal(2, 8)$
varhdal(z, zb)$
s = 3*z^3*zb + z*zb^2 + 2*zb$
s0 = s$
homogene(s)$
w = z*zb + 2*z^2*zb^2$
w0 = w$
hdal(w)$
_mode = POLH$
puismin(s, z) - puismin(s0, z);
puismax(s, z) - puismax(s0, z);
puismin(s, zb) - puismin(s0, zb);
puismax(s, zb) - puismax(s0, zb);
puismax(s, z);
puismin(w, z) - puismin(w0, z);
puismax(w, zb) - puismax(w0, zb);
puismax(w, zb);
r = real(s)$
invhomogene(r)$
r - real(s0);
m = imag(s)$
invhomogene(m)$
m - imag(s0);
v = (1 + 2*I)*z^2*zb + 3*I*z$
v0 = v$
hdal(v)$
_mode = POLH$
r = real(w)$
invhdal(r)$
r - real(w0);
imag(w);
r = real(v)$
invhomogene(r)$
r - real(v0);
m = imag(v)$
invhomogene(m)$
m - imag(v0);
c = imag(v0)$
c;
