inithomogene(2, 6)$ varhomogene(x, y)$
_modenum = NUMRATMP$
r = resultant(y^13, (x+y+z)^13, y, 10007)$
