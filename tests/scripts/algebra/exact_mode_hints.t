// Exact algebra refused in each numeric mode that makes no exact coefficients:
// the message names the mode in force and the setting that works. In the
// exact modes the commands run, or a refusal for another reason has no hint.
_modenum = NUMDBL$
coef_factor(x^2-1, F, E);
gcd(x^2-1, x-1);
Mod(x+3, 7);
_modenum = NUMRAT$
coef_factor(x^2-1, F, E);
gcd(x^2-1, x-1);
Mod(x+3, 7);
_modenum = NUMFPMP$
coef_factor(x^2-1, F, E);
gcd(x^2-1, x-1);
Mod(x+3, 7);
_modenum = NUMDBLINT$
coef_factor(x^2-1, F, E);
gcd(x^2-1, x-1);
Mod(x+3, 7);
_modenum = NUMRATMP$
coef_factor(x^2-1, F, E);
F[1]; F[2]; E[1];
gcd(x^2-1, x-1);
gcd(x^2/2-1, x-1);
Mod(x/2+3, 7);
coef_factor(Mod(x^2-1, 7), F, E);
F[1]; F[2];
gcd(Mod(x^2-1, 7), Mod(x-1, 7));
