// Values converted to strings, plain and with a user format.
a = str(2.5);
b = str(3);
c = str(-1/4);
d = str(1e300*1e300);
e = str(2+3*i);
s = 1+x$
u = str(s);
v = str(y);
f = str("%.3f", 2.5);
g = str("val=%g!", 0.25);
h = str("[%d]", 7) + str(4);
h;
// the format takes exactly one conversion of a real value
str("%g %g", 1);
str("%s", 2.5);
str("%g", 1+x);
str("%g", 2+3*i);
// strings have no conversion; the session and its values live on
str("abc");
str(g);
g;
_modenum = NUMRATMP$
r = str(2/6);
q = str("%g", 2/6);
