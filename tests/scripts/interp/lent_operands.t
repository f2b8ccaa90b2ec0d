// Named operands are read where they live: the target of the assignment may be
// one of them or both, an operand may stand on both sides, and a procedure in a
// later operand still sees every name as it was.
_modenum = NUMRATMP$
a = (1 + x + y/3)^2$ b = a + x/7$
a = a*a$ a - (1 + x + y/3)^4;
a = (1 + x + y/3)^2$ a = a*b$ a - (1 + x + y/3)^2*b;
a = (1 + x + y/3)^2$ a = b*a$ a - (1 + x + y/3)^2*b;
a = (1 + x + y/3)^2$ a = a - a$ a;
a = (1 + x + y/3)^2$ a = a + b + a - b*a*a$ a - 2*(1 + x + y/3)^2 - b + b*(1 + x + y/3)^4;
a = (1 + x + y/3)^2$ a = a^3 - a*a*a$ a;
b - (1 + x + y/3)^2 - x/7;
c = 2^100$ c = c*c - c$ c - 2^200 + 2^100;
// the procedure converts the left operand in place before the product
_info off$ _mode = POLP$ inithomogene(2, 12)$ varhomogene(x, y)$
p = (1 + x + y)^3$
macro blocks { homogene(p)$ return 2$ };
r = p*%blocks$ invhomogene(r)$ r - 2*(1 + x + y)^3;
invhomogene(p)$
q = p + %blocks + p$ invhomogene(q)$ q - 2 - 2*(1 + x + y)^3;
invhomogene(p)$ p - (1 + x + y)^3;
