inithomogene(2, 6)$ varhomogene(x, y)$
T = ({x, 3}, {y, 2})$ usetronc(T)$
s1 = (1+x)^5$
homogene(s1)$
r = s1*s1 - s1$
_modenum = NUMRATMP$
invhomogene(s1);
