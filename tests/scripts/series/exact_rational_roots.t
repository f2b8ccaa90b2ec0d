// In NUMRATMP a real power of a series whose constant term has an exact root
// stays exact, for a rational constant term as for an integer one: its square
// (or cube) gives the series back exactly. Without an exact root it is in
// doubles.
_modenum = NUMRATMP$
T = ({x, 4})$ usetronc(T)$
s = (1/9 + x)^(1/2)$ s;
s*s - (1/9 + x);
r = (1/8 + x/3 + x^2)^(1/3)$ r;
r*r*r - (1/8 + x/3 + x^2);
(9/4 + x)^(-1/2);
sqrt(4/9 + x);
(4/9)^(1/2); (27/8)^(-2/3);
"no exact root: doubles";
(2/9 + x)^(1/2);
