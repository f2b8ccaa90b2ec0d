// The residue kinds through values modulo 7: the balanced display of 5 as -2,
// sums, products, quotients and powers of residues, their statistics and the
// catalogue texts of the conversion errors.
_modenum = NUMRATMP$
P = Mod(3*x+5, 7);
"3+4, 3*5, 6/3, 3^6 and 5";
Mod(3, 7) + Mod(4, 7);
Mod(3, 7) * Mod(5, 7);
Mod(6, 7) / Mod(3, 7);
Mod(3, 7)^6;
Mod(5, 7);
"residues of every width print balanced";
Mod(x^2 + 16374*x + 16375, 32749);
Mod(536870894*x + 536870895, 1073741789);
"statistics: a constant, then three terms";
k = Mod(5, 7)$
stat(k);
s = Mod(x^2 + 8*x + 6, 7)$
stat(s);
"the conversion errors";
Mod(x+1, 2);
Mod(x+1, 1073741823);
Mod(x+1, 1073741827);
Mod(x+1/2, 7);
Mod(x, 15/2);
