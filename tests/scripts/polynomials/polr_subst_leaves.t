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
dimvar T[1:3]$
dim V[1:3]$ V[1] = 2$ V[2] = 3*y$ V[3] = y/3-1$
dim U[1:3]$ U[1] = y$ U[2] = 1/2$ U[3] = 2*y^2$
macro build { s = 0$ n = 0$ for a = 0 to 1 { for b = -1 to 2 { for c = 0 to 5 { s = s + C[n]*T_1^a*T_2^b*T_3^c$ n = n + 1$ }; }; }$ s = s + (1-y)*T_3$ };
macro ops { r[1] = subst(s, T_2, 2*T_3)$ r[2] = subst(s, T_3, 2)$ r[3] = subst(s, T_3, T_1-T_2)$ r[4] = substpow(s, T_3, 2, w, 0)$ r[5] = substpow(s, T_3, 3, w, 1)$ r[6] = substpow(s, T_2, -1, w, 0)$ r[7] = subst(s, T_1, T_3^2)$ r[8] = subst(s, T_3, 1+T_2)$ r[9] = subst(s, T, V)$ r[10] = subst(s, T, U)$ };
dim r[1:10]$ dim ref[1:10]$ dim res[1:3, 1:10]$
bad = 0$ where = 0$
for k = 1 to 4 {
  for j = 0 to 47 { C[j] = (random(11) - 5)/(1 + random(3))$ }$
  for m = 1 to 3 {
    if (m == 1) then { _mode = POLPV$ }; if (m == 2) then { _mode = POLYV$ }; if (m == 3) then { _mode = POLP$ };
    %build; %ops; for j = 1 to 10 { res[m, j] = r[j]$ }$
  }$
  _mode = POLY$ %build; %ops;
  for m = 1 to 3 { for j = 1 to 10 { if (res[m, j] - r[j] != 0) then { bad = bad + 1$ where = 100*m + j$ C; }; }$ }$
}$
bad; where;
// a value that holds no coefficient is refused before any leaf reads it
dim W[1:3]$ W[1] = 2$ W[2] = "a"$ W[3] = 1$
_mode = POLPV$
try { subst(T_1*T_2 + T_3, T, W); } catch { "refused"; };
