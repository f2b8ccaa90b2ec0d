// Substitution of the values of one array for the variables of an array of
// variables: at once when no value holds a substituted variable, one after
// the other otherwise.
dimvar T[1:3]$
dim V[1:3]$ V[1] = T_2$ V[2] = T_1$ V[3] = T_3$
// x := y, y := x in x + 2y: 3y, then 3x
subst(T_1 + 2*T_2, T, V);
A = [2 : 3 : 5]$
subst(T_1*T_2, T, A);
subst(T_1*T_2*T_3 + y, T, A);
// a series that holds none of them comes back as it was
subst(1 + y, T, A);
// arrays of other shapes, values that are not an array, missing values
B = [2 : 3]$
try { subst(T_1, T, B); } catch { "different dimensions"; };
try { subst(T_1, T, 2); } catch { "not an array"; };
dim W[1:3]$ W[1] = 1$ W[3] = 2$
try { subst(T_1, T, W); } catch { "an empty value"; };
// x^-3 with x^2 := y, the small powers split too
substpow(x^-3, x, 2, y, 0);
substpow(x^-3, x, 2, y, 1);
// Random series in three substituted variables and two others, exact in GMP
// rationals: the simultaneous substitution against one variable at a time,
// with series large enough for the parallel walk.
_modenum = NUMRATMP$
bad = 0$
dim P[1:3]$
for k = 1 to 6 {
  s = 0$
  for a = 0 to 3 { for b = 0 to 3 { for c = 0 to 3 { for d = 0 to 2 {
    s = s + (random(10) - 5)/(1 + random(3))*T_1^a*T_2^b*T_3^c*y^d$
  }; }; }; }$
  for j = 1 to 3 { P[j] = (random(6) - 3) + (random(4) - 2)*y + (random(4) + 1)*z^j$ }$
  r1 = subst(s, T, P)$
  r2 = subst(subst(subst(s, T_1, P[1]), T_2, P[2]), T_3, P[3])$
  if (r1 - r2 != 0) then { bad = bad + 1$ s; P; };
  // with a value that holds a substituted variable, the one-by-one order
  P[2] = P[2] + T_3$
  r1 = subst(s, T, P)$
  r2 = subst(subst(subst(s, T_1, P[1]), T_2, P[2]), T_3, P[3])$
  if (r1 - r2 != 0) then { bad = bad + 1$ s; P; };
}$
bad;
