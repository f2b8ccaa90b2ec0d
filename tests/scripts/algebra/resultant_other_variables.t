// Resultants of operands that lack some of each other's variables, in both
// exact numeric modes, each minus the value GP's polresultant gives.
_modenum = NUMRATMP$
"the operand of the eliminated variable alone";
resultant((x+y+z)^2, y^48, y) - (x+z)^96;
resultant(y^48, (x+y+z)^2, y) - (x+z)^96;
"the same variables";
resultant((x+y+z)^2, y^48+x*z, y) - ((x+z)^48+x*z)^2;
resultant((x+y+z)^3, y^100+x*z, y) - ((x+z)^100+x*z)^3;
"four variables";
resultant((x+y+z+w)^2, y^48+x*z*w, y) - ((x+z+w)^48+x*z*w)^2;
"each operand holding a variable the other lacks";
resultant(x^2*y+z, x^20+w, x) - (z^10+w*y^10)^2;
"modulo a prime";
Mod(resultant((x+y+z)^2, y^48, y, 10007) - (x+z)^96, 10007);
"machine rationals: the values of the exact mode, past 2^63 in doubles";
_modenum = NUMRATMP$
p = (x+z)^96$ q = ((x+z)^48+x*z)^2$
_modenum = NUMRAT$
resultant((x+y+z)^2, y^48, y) - p;
resultant(y^48, (x+y+z)^2, y) - p;
resultant((x+y+z)^2, y^48+x*z, y) - q;
resultant(x^2*y+z, x^20+w, x) - (z^10+w*y^10)^2;
