// Resultants whose operands hold homogeneous blocks: the same value as over
// the recursive form, whichever method the degrees choose (modular in three
// variables, lopsided, modulo a prime), in the exact modes.
_modenum = NUMRATMP$
r1 = resultant((x+y+z)^2, y^4, y)$
r2 = resultant((x+y+z)^3, y^5+x, y)$
r3 = resultant(x*y^3+z, (x+y)^2*z+1, y)$
r4 = resultant(y^13, (x+y+z)^2, y, 10007)$
r5 = resultant((x+2*y+z/3)^2, y^4-x, y)$
inithomogene(2, 6)$ varhomogene(x, y)$
"NUMRATMP, x and y homogeneous: every difference zero";
resultant((x+y+z)^2, y^4, y) - r1;
resultant((x+y+z)^3, y^5+x, y) - r2;
resultant(x*y^3+z, (x+y)^2*z+1, y) - r3;
resultant(y^13, (x+y+z)^2, y, 10007) - r4;
resultant((x+2*y+z/3)^2, y^4-x, y) - r5;
"the value itself";
resultant((x+y+z)^2, y^4, y) - (x+z)^8;
_modenum = NUMRAT$
"NUMRAT, x and y homogeneous: every difference zero";
resultant((x+y+z)^2, y^4, y) - r1;
resultant(x*y^3+z, (x+y)^2*z+1, y) - r3;
resultant((x+2*y+z/3)^2, y^4-x, y) - r5;
