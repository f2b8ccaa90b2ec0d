// Lowest and highest powers of a variable in block series of both kinds equal
// those of the same series in recursive form; the real and imaginary parts of
// a homogeneous series are those of its recursive form.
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
