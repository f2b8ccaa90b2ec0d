/* Substitutions whose variable lies in the leaves of the series: built from one
   table of random coefficients in every representation mode and compared with
   the results over number leaves. */
_modenum = NUMRATMP$
_mode = POLPV$
subst(x^2*y + x, y, 3) - (x + 3*x^2);
substpow(x*y^2 + z^3, y, 2, w, 0) - (x*w + z^3);
// the leaf in x^4 becomes a leaf in the variable of the power: nothing may keep it
substpow(x^4 + x, x, 2, w, 0);
_mode = POLYV$
subst(x^2*y + x, y, 1+z) - (x + x^2*(1+z));
substpow(x^4 + x, x, 2, w, 0);
dim C[0:47]$
macro build { s = 0$ n = 0$ for a = 0 to 1 { for b = -1 to 2 { for c = 0 to 5 { s = s + C[n]*x^a*y^b*z^c$ n = n + 1$ }; }; }$ };
macro ops { r[1] = subst(s, y, 2*z)$ r[2] = subst(s, z, 2)$ r[3] = subst(s, z, x-y)$ r[4] = substpow(s, z, 2, w, 0)$ r[5] = substpow(s, z, 3, w, 1)$ r[6] = substpow(s, y, -1, w, 0)$ r[7] = subst(s, x, z^2)$ r[8] = subst(s, z, 1+y)$ };
dim r[1:8]$ dim ref[1:8]$ dim res[1:3, 1:8]$
bad = 0$ where = 0$
for k = 1 to 4 {
  for j = 0 to 47 { C[j] = (random(11) - 5)/(1 + random(3))$ }$
  for m = 1 to 3 {
    if (m == 1) then { _mode = POLPV$ }; if (m == 2) then { _mode = POLYV$ }; if (m == 3) then { _mode = POLP$ };
    %build; %ops; for j = 1 to 8 { res[m, j] = r[j]$ }$
  }$
  _mode = POLY$ %build; %ops;
  for m = 1 to 3 { for j = 1 to 8 { if (res[m, j] - r[j] != 0) then { bad = bad + 1$ where = 10*m + j$ }; }$ }$
}$
bad; where;
