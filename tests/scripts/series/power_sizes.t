// A power whose terms and numbers together could not be held is refused before
// its first product: the terms counted over every variable (and within the
// truncation), the exact numbers sized from the operand's and the exponent.
// Each refusal drops only its statement; powers that fit compute as before.
_mode = POLY$
_modenum = NUMRATMP$
p = (1+x+y)^65536$
p = (2^1000*z^2 + x)^100000$
p = (x/3^100 + z^2)^1000000$
p = (3 + 4*i*x + y)^100000$
p = (1+x+y+z)^3000$
"alive";
T = ({x, 100000})$ usetronc(T)$
p = (1+x+y)^65536$
U = ({x, 10}, {y, 10})$ usetronc(U)$
p = (1+x+y)^65536$
coef_ext(p, (x, 0), (y, 0));
coef_ext(p, (x, 1), (y, 1));
usetronc$
p = (1/3 + 2*x - y)^20$
q = 1$ for j = 1 to 20 { q = q*(1/3 + 2*x - y)$ };
p - q;
p = (1+x)^1000$
coef_ext(p, (x, 3));
_mode = POLP$
p = (1+x+y)^65536$
p = (1 - x)^12;
_modenum = NUMDBL$
p = (1+x+y)^65536$
p = (0.5 + x)^4;
