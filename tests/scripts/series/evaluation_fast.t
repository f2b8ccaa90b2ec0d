// Every variable valued in double mode: the value in machine arithmetic,
// blocks through the tables of monomial values.
_info off$
_mode = POLP$
// the dense walk sums degree 0, then downwards, then upwards: 1 is lost
// against 1e16 before -1e16 cancels it (ascending order would keep it)
q = 1 + 1e16*x^-1 - 1e16*x^-2 + 2*x^3$
coef_num(q, (x, 1));
// a complex value, and a complex result whose imaginary part cancels
coef_num(1 + x^2, (x, 2*i));
coef_num(x + y, (x, 1 + i), (y, 3 - i));
// 51 nested dense levels are evaluated, 52 are refused
p51 = 1 + x1*x2*x3*x4*x5*x6*x7*x8*x9*x10*x11*x12*x13*x14*x15*x16*x17*x18*x19*x20*x21*x22*x23*x24*x25*x26*x27*x28*x29*x30*x31*x32*x33*x34*x35*x36*x37*x38*x39*x40*x41*x42*x43*x44*x45*x46*x47*x48*x49*x50*x51$
coef_num(p51, (x1, 1), (x2, 1), (x3, 1), (x4, 1), (x5, 1), (x6, 1), (x7, 1), (x8, 1), (x9, 1), (x10, 1), (x11, 1), (x12, 1), (x13, 1), (x14, 1), (x15, 1), (x16, 1), (x17, 1), (x18, 1), (x19, 1), (x20, 1), (x21, 1), (x22, 1), (x23, 1), (x24, 1), (x25, 1), (x26, 1), (x27, 1), (x28, 1), (x29, 1), (x30, 1), (x31, 1), (x32, 1), (x33, 1), (x34, 1), (x35, 1), (x36, 1), (x37, 1), (x38, 1), (x39, 1), (x40, 1), (x41, 1), (x42, 1), (x43, 1), (x44, 1), (x45, 1), (x46, 1), (x47, 1), (x48, 1), (x49, 1), (x50, 1), (x51, 1));
p52 = 1 + x1*x2*x3*x4*x5*x6*x7*x8*x9*x10*x11*x12*x13*x14*x15*x16*x17*x18*x19*x20*x21*x22*x23*x24*x25*x26*x27*x28*x29*x30*x31*x32*x33*x34*x35*x36*x37*x38*x39*x40*x41*x42*x43*x44*x45*x46*x47*x48*x49*x50*x51*x52$
_info on$
try { coef_num(p52, (x1, 1), (x2, 1), (x3, 1), (x4, 1), (x5, 1), (x6, 1), (x7, 1), (x8, 1), (x9, 1), (x10, 1), (x11, 1), (x12, 1), (x13, 1), (x14, 1), (x15, 1), (x16, 1), (x17, 1), (x18, 1), (x19, 1), (x20, 1), (x21, 1), (x22, 1), (x23, 1), (x24, 1), (x25, 1), (x26, 1), (x27, 1), (x28, 1), (x29, 1), (x30, 1), (x31, 1), (x32, 1), (x33, 1), (x34, 1), (x35, 1), (x36, 1), (x37, 1), (x38, 1), (x39, 1), (x40, 1), (x41, 1), (x42, 1), (x43, 1), (x44, 1), (x45, 1), (x46, 1), (x47, 1), (x48, 1), (x49, 1), (x50, 1), (x51, 1), (x52, 1)); } catch { };
_info off$
// compacted and dense blocks give the same value
inithomogene(3, 6)$
varhomogene(a, b, c)$
h = 3*a*b + a^2 + 7 + b^3*c^2 - 2.5*a*b*c + x*a^5*b$ homogene(h)$
_homog_compact = 1$
hc = 3*a*b + a^2 + 7 + b^3*c^2 - 2.5*a*b*c + x*a^5*b$ homogene(hc)$
coef_num(h, (a, 2), (b, 3), (c, 0.5), (x, -1));
coef_num(hc, (a, 2), (b, 3), (c, 0.5), (x, -1)) - coef_num(h, (a, 2), (b, 3), (c, 0.5), (x, -1));
coef_num(hc, (a, 1 + i), (b, 3), (c, 0.5), (x, 2));
// a rational fraction among blocks is refused
fracvar(v)$
f = h/(1 + v)$
_info on$
try { coef_num(f, (a, 2), (b, 3), (c, 0.5), (x, 1), (v, 1)); } catch { };
_info off$
coef_num(1/(1 + v), (v, 3));
