// Cosine windows of any power: the norm of a large power comes from its closed
// form, so that the window still has mean 1 and takes no more steps than the
// samples.
re = vnumR(0, 63, 1)$ re = cos(re/5)$ im = 0*re$
for p = 1 to 3 { fft(re, im, S, F, 1, 0, 1, p)$ msg("%.15g\n", abs(S[33])); };
fft(re, im, S, F, 1, 0, 1, 1000)$ msg("%.15g\n", abs(S[33]));
fft(re, im, S, F, 1, 0, 1, 1001)$ msg("%.15g\n", abs(S[33]));
fft(re, im, S, F, 1, 0, 1, 2147483647)$ msg("%.15g\n", abs(S[33]));
// the weights' mean: the transform of a constant at frequency 0
one = 1 + 0*re$
fft(one, im, S, F, 1, 0, 1, 1000)$ msg("%.12g\n", abs(S[33]));
fft(one, im, S, F, 1, 0, 1, 1001)$ msg("%.12g\n", abs(S[33]));
fft(one, im, S, F, 1, 0, 1, 2147483647)$ msg("%.12g\n", abs(S[33]));
_modenum = NUMFPMP$
_modenum_prec = 100$
fft(vnumR(one), vnumR(im), S, F, 1, 0, 1, 1000)$ msg("%.12g\n", abs(S[33]));
fft(vnumR(one), vnumR(im), S, F, 1, 0, 1, 1001)$ msg("%.12g\n", abs(S[33]));
fft(vnumR(one), vnumR(im), S, F, 1, 0, 1, 2147483647)$ msg("%.12g\n", abs(S[33]));
