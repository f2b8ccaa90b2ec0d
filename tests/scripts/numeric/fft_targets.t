// fft writes its results into the vectors its targets held when they have the
// results' shape: the values are those of fresh targets, bit for bit, and a
// copy of an earlier result under another name keeps its value. Each line
// printed is the largest difference of two vectors that must be equal.
macro signal[n] {
  private v, k$
  v = vnumR(0, n - 1)$
  for k = 1 to n { v[k] = (random(2000001) - 1000000)/999983$ };
  return v;
};
macro same[a, b] { msg("%g\n", max(abs(a - b))); return 1; };
macro targets[n] {
  x = %signal[n]$ y = %signal[n]$ x2 = %signal[n]$ y2 = %signal[n]$
  fft(x, y, S, F, 1, 0, 2*pi, 0)$
  T = S$ G = F$
  // the same targets again, other samples: as into new names
  fft(x2, y2, S, F, 0.5, 0.25, 2*pi, 0)$
  fft(x2, y2, S1, F1, 0.5, 0.25, 2*pi, 0)$
  %same[S, S1]$ %same[F, F1]$
  // the copies kept the first results
  fft(x, y, S0, F0, 1, 0, 2*pi, 0)$
  %same[T, S0]$ %same[G, F0]$
  // in a loop, each round's targets hold the last round's results
  for k = 1 to 3 { fft(x, y, S, F, 1, 0, 2*pi, 0)$ };
  %same[S, S0]$ %same[F, F0]$
  return 1;
};
%targets[1024]$ %targets[1025]$ %targets[4096]$
// a target holding a vector the statement reads, of the results' count
x = %signal[1025]$ y = %signal[1025]$ x0 = x$ y0 = y$
fft(x0, y0, S1, F1, 1, 0, 1, 0)$
fft(x, y, S, x, 1, 0, 1, 0)$
%same[S, S1]$ %same[x, F1]$
// both results into one name: refused, and the name keeps its vector
S2 = S$
try { fft(x0, y0, S, S, 1, 0, 1, 0)$ } catch { };
%same[S, S2]$
