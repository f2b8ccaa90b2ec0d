// Block products against the recursive ones over every numeric mode and
// every coefficient form: integers, rationals, Gaussian numbers, complex
// rationals and doubles, alone and paired. Fourier blocks: convcf(p)*convcf(q)
// equals convcf(p*q); homogeneous blocks: the product in POLH equals the
// product made before the conversion. The interval modes take dyadic values,
// whose products are exact.
_info off$
initcf((E, -2, 2))$
inithomogene(2, 4)$
varhomogene(a, b)$
macro pair[c1, c2] {
  private p, q, s, t, u;
  p = c1*E^(-2)*w*y + (c2 + 1)*E*w^2*x*y$ q = c2*w^2 - c1*E^(-2)*x^2 + c2*E^2$
  try { if (convcf(p)*convcf(q) - convcf(p*q) == 0) then { "same"; } else { "differs"; }; } catch { "refused"; };
  _mode = POLP$
  s = c1*a + (c2 + 1)*b + c2$ t = c2*a^2 - c1*b + c1$ u = s*t$
  try {
    homogene(s)$ homogene(t)$ homogene(u)$
    _mode = POLH$
    if (s*t - u == 0) then { "same"; } else { "differs"; };
  } catch { "refused"; };
  _mode = POLY$
};
macro dyadic {
  %pair[3, 5]; %pair[3/4, 5]; %pair[3/4 + I/4, 1/8]; %pair[2 + I, 3]; %pair[2 + I, 1/8];
  %pair[3/4 + I/4, 2 + I]; %pair[9/8 - 4*I, 3/4 + I/4]; %pair[0.5, 3/4 + I]; %pair[0.5 + I, 2];
};
macro forms { %dyadic; %pair[8/7 - 4*I, 3/4 + I/4]; %pair[1/3, 0.25 + I]; };
_modenum = NUMDBL$ "NUMDBL"; %forms;
_modenum = NUMRAT$ "NUMRAT"; %forms;
_modenum = NUMRATMP$ "NUMRATMP"; %forms;
_modenum = NUMQUAD$ "NUMQUAD"; %forms;
_modenum = NUMFPMP$ "NUMFPMP"; %forms;
_modenum = NUMDBLINT$ "NUMDBLINT"; %dyadic;
_modenum = NUMQUADINT$ "NUMQUADINT"; %dyadic;
