_mode = POLP$
r = x^2147483647$
deriv(x^-2147483648, x);
integr = integ(x^2147483647, x)$
subst(x*(x^-2147483648 - (2^100)), x, 1e308);
_mode = POLPV$
r = x^-2147483648 - 7$
