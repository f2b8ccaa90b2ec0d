// A quasi-periodic signal z(t) = exp(i n1 t) + 0.3 exp(i n2 t) + 0.05 exp(i (2 n1 - n2) t)
// from a series in two angles, evaluated on a time grid of 4096 points.
n1 = 1.2$ n2 = 0.31$
Z1 = expi(w1, 1, 0)$
Z2 = expi(w2, 1, 0)$
s = Z1 + 0.3*Z2 + 0.05*Z1^2/Z2$
h = 0.05$
t = h*vnumR(0, 4095, 1)$
z = evalnum(s, COMPLEX, (w1, n1*t), (w2, n2*t))$
x = real(z)$ y = imag(z)$
// FFT: the strongest line lies within one bin of n1
fft(x, y, S, F, h, 0, 2*pi, 0)$
k = imax(abs(S))$
msg("FFT peak at %.4f, bin width %.4f\n", F[k], F[2] - F[1]);
// NAFF on the first 4093 points (a multiple of 6 intervals): the three
// frequencies and amplitudes, far more precisely
_naf_icplx = 1$
naftab(x, y, A, F, 4093, h, 0, 3)$
for j = 1 to 3 { msg("frequency %.10f  amplitude %.10f\n", F[j], abs(A[j])); };
