_modenum = NUMRATMP$
r = resultant((x+y+z)^2, y^48, y)$
r = resultant(y^48, (x+y+z)^2, y, 10007)$
_modenum = NUMRAT$
r = resultant((x+y+z)^2, y^48, y);
