// Assignments refused or taken: each message says why and what to do.
// A division that needs a truncation, none in use, then one in use: the hint
// typed as given keeps the one in use.
1/(1+z);
T = ({y, 2})$ usetronc(T)$
1/(1+x+y);
T_x = ({y, 2}, {x, 3})$ usetronc(T_x)$
1/(1+x+y);
usetronc$
// A variable of series takes only a number or a series until delete frees it.
s = x^2 + 1$
v = vnumR[1:2:3]$
x = v;
x = 2;
delete(x);
x = v;
// With _assignvar = 1 a variable other series use is not replaced either.
delete(x)$
_assignvar = 1$
s = x + 1$
x = 3;
_assignvar = 0$
// Values a setting does not take name the ones it does.
_mode = FOO;
_mode = 99;
_affdist = 12;
_ior = 7;
// A new name one letter from a setting: a warning, and the variable is made.
_affdst = 3;
_affdst;
_affdist;
_affdst = 4;
_modenun = 1;
_afdist = 1;
_mdoe = 1;
_zz = 1;
