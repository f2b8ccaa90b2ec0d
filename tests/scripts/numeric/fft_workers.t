// fft and ifft give the same bits on every count of workers: signals of 2^15
// to 2^18 samples (and prefixes of 2^15 and 2^16), flat and weighted, from the
// origin 0 and from another, on 1, 2 and 4 workers; from 2^16 the transforms
// go over the workers.
macro same[N, origin, window] {
  t = vnumR(0, N - 1, 1)$
  x = sin(t*t*0.000123 + t*0.7)$ y = cos(t*t*0.000417 - t*0.3)$
  _cpu = 1$
  fft(x, y, S1, F1, 1, origin, 2*pi, window)$
  ifft(S1, R1, Q1, 1, origin)$
  for w = 2 to 4 step 2 {
    _cpu = w$
    fft(x, y, S, F, 1, origin, 2*pi, window)$
    ifft(S1, R, Q, 1, origin)$
    msg("N %d, origin %g, window %d, %d workers: spectrum %g, frequencies %g, signal %g %g\n", N, origin, window, w, max(abs(S - S1)), max(abs(F - F1)), max(abs(R - R1)), max(abs(Q - Q1)));
  };
  _cpu = 1$
};
%same[32768, 0, 0];
%same[65535, 0.5, 1];
%same[65536, 0, 0];
%same[131072, 0, 0];
%same[131072, 0.25, 1];
%same[65536 + 999, 0, 2];
%same[262144, 0.5, 0];
