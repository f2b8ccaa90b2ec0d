// The quad modes fall back to their double modes, with the information shown
// only while information display is on; the file goes on (no error).
_info on$
_modenum = NUMQUAD$
_modenum;
_info off$
_modenum = NUMQUADINT$
_modenum;
_modenum = NUMQUAD$
_modenum;
_modenum = NUMFPMP$
_modenum;
_modenum = NUMDBL$
// doubles in the display styles: small fractions are shown as fractions in 5 to 7
a = 0.5$
_affc = 7$
a;
b = 1/3$
_affc = 5$
b;
_affc = 4$
b;
c = 5/2 + 0.25;
d = 2*3.5 - 7;
e = 1e300*1e300;
