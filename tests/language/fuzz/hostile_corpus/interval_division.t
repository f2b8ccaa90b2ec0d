s1 = (1+x+y)^3$
_cpu = 2$ subst(s1, x, y+100000);
_mode = POLYV$
 T = ({x, 12}, {(y, z), -2})$
 usetronc(T)$
 s1 = s1$
 s2 = s1*(1+x)^1$
 _modenum = NUMDBLINT$
 div(s1, s2, q, r)$
 reverse(s1, y);
T = ({x, 3}, {y, 2})$ usetronc(T)$
s1 = (1+x)^5$
homogene(s1)$
r = s1*s1 - s1$
invhomogene(s1);
