// The usual and special functions of numbers in each numeric mode: values at
// zero in the mode, complex square roots, parts, remainders, integer parts,
// factorials and random numbers; refused operands are catchable errors.
_modenum = NUMRATMP$ _affc = 1$
a = acos(0);
b = cosh(0);
t = tan(1/2);
f = fac(30);
g = nint(-5/2);
try { random(2.5); } catch { };
_modenum = NUMDBL$
try { acos(2*i); } catch { };
r = sqrt(-4);
l = log(0);
try { tan(1+x); } catch { };
a = abs(3+4*i);
rp = real(2+3*i);
ip = imag(2+3*i);
c = conj(2+3*i);
p = arg(-1);
cs = conj(1+x);
rs = real(1+x+2*i*x);
is = imag(1+x+2*i*x);
e = erfc(0);
s = sign(-3.5);
s0 = sign(0);
p = int(-2.5);
n = nint(2.5);
m = mod(7.5, 2);
m2 = (-7.5) mod 2;
q = atan2(1, 1);
q0 = atan2(0, 0);
d = random(0);
k = fac(5);
_modenum = NUMFPMP$ _modenum_prec = 20$
z = 7 mod (-2);
zq = atan2(0, 0);
ze = erfc(0);
za = acos(0);
zs = sqrt(2);
zf = fac(25);
_modenum = NUMDBLINT$
ie = erf(<0|2>);
is = sign(<-1|3>);
_modenum = NUMDBL$
// numerators and denominators: exact fractions, complex rationals over their
// common denominator, and any other value over 1
_modenum = NUMRATMP$
// parts of a series with complex coefficients by the exact 1/2
rq = real(1/3 + x + (2/3)*i*x);
iq = imag(1/3 + x + (2/3)*i*x);
fn = numer(6/4);
fd = denom(6/4);
zn = numer(1/2 + i/3);
zd = denom(1/2 + i/3);
en = numer(-7);
ed = denom(-7);
sn = numer(x/3 + 1/2);
_modenum = NUMRAT$
rn = numer(-10/4);
rd = denom(-10/4);
_modenum = NUMDBL$
dn = numer(0.25);
dd = denom(0.25);
