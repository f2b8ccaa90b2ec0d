// fft and ifft of sampled vectors.
// A unit impulse: nine values of 1/8 (both ends hold the Nyquist value) and
// frequencies from -pi to +pi in steps of pi/4.
re = vnumR[1:0:0:0:0:0:0:0]$ im = vnumR[0:0:0:0:0:0:0:0]$
fft(re, im, S, F, 1, 0, 6.283185307179586, 0)$
size(S);
afftab(S);
afftab(F);
// and back: the impulse, with no imaginary part
ifft(S, R, Q, 1, 0)$
if (max(abs(R - re)) < 1e-15 && max(abs(Q)) < 1e-15) then { msg "ifft gives the impulse back"; };
// e^(2 pi i k/8): only the value of frequency index +1, position 6, is 1
t = vnumR(0, 7, 1)$
x = cos(2*pi*t/8)$ y = sin(2*pi*t/8)$
fft(x, y, S, F, 1, 0, 2*pi, 0)$
if (max(abs(S - vnumC[0:0:0:0:0:1:0:0:0])) < 1e-14) then { msg "one line, at position 6"; };
// an origin turns the phases, and ifft with the same origin undoes it
fft(x, y, S, F, 0.5, 1.25, 2*pi, 0)$
ifft(S, R, Q, 0.5, 1.25)$
if (max(abs(R - x)) < 1e-14 && max(abs(Q - y)) < 1e-14) then { msg "ifft gives the signal back"; };
// six samples: the first four are transformed
fft(vnumR[1:2:3:4:5:6], vnumR[0:0:0:0:0:0], S, F, 1, 0, 1, 0)$
size(S);
size(F);
// a spectrum of 2^n + 1 values, at least three
ifft(vnumC[1:2], R, Q, 1, 0);
ifft(vnumC[1:2:3:4], R, Q, 1, 0);
ifft(vnumC[1:2:3], R, Q, 1, 0)$
size(R);
// refusals assign nothing
S = 5$ F = 6$
fft(re, im, S, S, 1, 0, 1, 0);
ifft(vnumC[1:2:3], S, S, 1, 0);
fft(re, im, S, F, 1, 0, 1, -2);
fft(re, vnumR[0:0], S, F, 1, 0, 1, 0);
S; F;
// a zero step or a zero turn is accepted
fft(re, im, S, F, 0, 0, 1, 0)$
size(F);
fft(re, im, S, F, 1, 0, 0, 0)$
size(F);
ifft(vnumC[1:2:3], R, Q, 0, 0)$
size(R);
// the windows have mean 1: a constant signal keeps its value at frequency 0
one = vnumR[1:1:1:1:1:1:1:1]$
fft(one, im, S, F, 1, 0, 1, 2)$
if (abs(S[5] - 1) < 1e-15 && abs(S[1]) < 1e-15) then { msg "Hanning squared: 1 at frequency 0"; };
fft(one, im, S, F, 1, 0, 1, -1)$
if (abs(S[5] - 1) < 0.05) then { msg "bump: about 1 at frequency 0"; };
