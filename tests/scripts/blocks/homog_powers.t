// Real powers and exponentials of block series under a truncation of VHOMOG
// equal the same expansions of the recursive form truncated on the total
// degree of the homogeneous variables (then multiplied by 1, which drops the
// terms past that degree): every difference is 0, in exact rationals, for
// random series, with an angle among the coefficients and for d'Alembert
// series. A homogeneous variable truncated on its own leads the expansion of a
// recursive series as any variable does.
_info off$
_modenum = NUMRATMP$
_mode = POLP$
inithomogene(3, 8)$
varhomogene(x, y, z)$
TV = ({VHOMOG, 4})$
TR = ({(x, y, z), 4})$
for k = 1 to 4 {
  s0 = 1 + random(5)*x - random(5)*y + random(5)*z/3 + random(3)*x*y - random(3)*z^2$
  a0 = 1/2 + s0 - 1$
  usetronc(TR)$
  h0 = s0^(1/2)*1$ v0 = s0^(-1)*1$ e0 = exp(s0 - 1)*1$ q0 = a0^(-3/2)*1$
  usetronc$
  s = s0$ a = a0$ homogene(s)$ homogene(a)$
  usetronc(TV)$
  h = s^(1/2)$ v = s^(-1)$ e = exp(s - 1)$ q = a^(-3/2)$
  usetronc$
  invhomogene(h)$ invhomogene(v)$ invhomogene(e)$ invhomogene(q)$
  h - h0; v - v0; e - e0; q - q0; if (h - h0 != 0 || v - v0 != 0 || e - e0 != 0 || q - q0 != 0) then { s0; };
}$
// the Taylor coefficients of (1 + x + y)^(1/2) up to the total degree 4, none past it
s = 1 + x + y$ homogene(s)$
usetronc(TV)$
h = s^(1/2)$
usetronc$
invhomogene(h)$
h;
// an angle among the coefficients: the expansion runs on the total degree
ang = expi(E, 1, 0)$
s0 = 1 + x*ang + y*z/ang + 2*z$
usetronc(TR)$
h0 = s0^(1/2)*1$ e0 = exp(s0 - 1)*1$
usetronc$
s = s0$ homogene(s)$
usetronc(TV)$
h = s^(1/2)$ e = exp(s - 1)$
usetronc$
invhomogene(h)$ invhomogene(e)$
h - h0; e - e0;
// a homogeneous variable truncated on its own, in a recursive series
T1 = ({x, 3})$
usetronc(T1)$
exp(x*ang);
usetronc$
// refused: without a truncation (172), a negative power of a block series
// without constant term, a homogeneous variable with a negative exponent
_info on$
s = 1 + x + y$ homogene(s)$
try { s^(1/2); } catch { };
try { exp(s); } catch { };
u = x + 2*y$ homogene(u)$
usetronc(TV)$
try { u^(-1); } catch { };
try { u^(1/2); } catch { };
usetronc$
"alive";
reset$
_info off$
_modenum = NUMRATMP$
_mode = POLP$
TV = ({VHOMOG, 4})$
// d'Alembert series: the same expansions, back in their blocks
u = w + wb$
varconj((w, wb))$
inithdal(2, 8)$
varhdal(w, wb)$
d0 = 1 + w*wb/2 + w^2*wb^2/3$
TD = ({(w, wb), 4})$
usetronc(TD)$
h0 = d0^(1/2)*1$ e0 = exp(d0 - 1)*1$
usetronc$
d = d0$ hdal(d)$
usetronc(TV)$
h = d^(1/2)$ e = exp(d - 1)$
usetronc$
invhdal(h)$ invhdal(e)$
h - h0; e - e0;
