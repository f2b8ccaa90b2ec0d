// naftab and naftab2 store their outputs under names that already hold a
// value of any kind, as fft does: the frequency vector, the residual vectors
// and the amplitudes; one name for two outputs is refused.
_naf_icplx = 1$
t = 0.1*vnumR(0,600,1)$
x = cos(0.3*t)$ y = sin(0.3*t)$
// the frequency vector over a constant, a series, a string, an array, a
// complex vector and a double vector
F1 = 3$ F2 = 1 + u$ F3 = "abc"$ F4 = [1, 2]$ F5 = vnumC[1 + i]$ F6 = vnumR(1, 9)$
naftab(x, y, A1, F1, 601, 0.1, 0, 1)$
naftab(x, y, A2, F2, 601, 0.1, 0, 1)$
naftab(x, y, A3, F3, 601, 0.1, 0, 1)$
naftab2(x, y, A4, F4, 601, 0.1, 0, 1)$
naftab2(x, y, A5, F5, 601, 0.1, 0, 1)$
naftab(x, y, A6, F6, 601, 0.1, 0, 1)$
F1; F2; F3; F4; F5; F6;
if (abs(F1[1] - 0.3) < 1e-7 && abs(F2[1] - 0.3) < 1e-7 && abs(F3[1] - 0.3) < 1e-7) then { "F1, F2, F3: 0.3"; } else { "off"; };
if (abs(F4[1] - 0.3) < 1e-7 && abs(F5[1] - 0.3) < 1e-7 && abs(F6[1] - 0.3) < 1e-7) then { "F4, F5, F6: 0.3"; } else { "off"; };
// the residual vectors and the amplitudes over values
R1 = 1$ R2 = "abc"$ B = 2$
naftab(x, y, B, G, 601, 0.1, 0, 1, R1, R2)$
B; R1; R2;
// the signal's own name receives the frequencies
s = x$
naftab(s, y, C, s, 601, 0.1, 0, 1)$
s;
if (abs(s[1] - 0.3) < 1e-7) then { "s: 0.3"; } else { "off"; };
// two outputs under one name
naftab(x, y, H, H, 601, 0.1, 0, 1);
naftab(x, y, K, G, 601, 0.1, 0, 1, K, R2);
naftab2(x, y, A, G, 601, 0.1, 0, 1, R1, R1);
