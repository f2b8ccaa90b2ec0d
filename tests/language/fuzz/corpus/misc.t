/* a /* b */ */ // c
_modenum = NUMQUAD; _read = ("skipemptylines"); vnumR v([1:10]); a[1, ...]@f = 2.5D3;
struct pt { x, y; private z; };
