// A value modulo a prime saved in a formatted file (saveidentificateurF) is
// loaded back as the same value modulo the same prime, a series or a
// constant, whatever the numeric mode of the session that loads it; a file
// whose prime or value is wrong is refused and the name keeps its value.
_modenum = NUMRATMP$
_path = "d/"$
macro same[a, b] { if (a == b) then { return "same"; } else { return "differs"; }; };
m = Mod(x^2 + 3*x + 1, 5)$ saveidentificateurF(m)$
c = Mod(3, 7)$ saveidentificateurF(c)$
b = Mod(x*y^2 - 2*y + 40000, 40009)$ saveidentificateurF(b)$
m2 = m$ c2 = c$ b2 = b$
m = 0$ c = 0$ b = 0$
loadidentificateurF(m)$ loadidentificateurF(c)$ loadidentificateurF(b)$
m; typeof(m); %same[m, m2]; %same[c, c2]; %same[b, b2];
"the residues compute modulo the prime read";
m*m;
"loaded in doubles, the values are still modulo their primes";
_modenum = NUMDBL$
m = 0$ loadidentificateurF(m)$ typeof(m); m*m;
_modenum = NUMRATMP$
"refused: no prime, 2, out of range, no type, an array, cut short, a rational";
four = 1$ two = 1$ huge = 1$ notype = 1$ tab = 1$ cut = 1$ half = 1$
loadidentificateurF(four);
loadidentificateurF(two);
loadidentificateurF(huge);
loadidentificateurF(notype);
loadidentificateurF(tab);
loadidentificateurF(cut);
loadidentificateurF(half);
four; two; huge; notype; tab; cut; half;
