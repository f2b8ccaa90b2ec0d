inithomogene(2, 6)$ varhomogene(x, y)$
T = ({x, 3}, {y, 5})$ usetronc(T)$
inithomogene(2, 6)$ varhomogene(x, y)$
s1 = (1+x+y)^3$
_modenum = NUMRATMP$
r = resultant((x+y+z)^2, y^4, y)$
r = resultant(y^13, (x+y+z)^2, y, 10007)$
invhomogene(s1);
