x0 = vnumR(0, 1, 1/1023)$ y0 = 0*x0$
fft(x0, y0, fft_S, fft_F, 1, 0, 1, 0)$
macro g[a, b] { fft(a, b, a, b, 1, 0, 1, 0)$ return 1; };
%g[x0, y0];
%g[[x0], [y0]];
macro h[a, b] { ifft(fft_S, a, b, 1, 0)$ roots_numeric(x^2 - 2, COMPLEX, 0, a, b, c)$ return 1; };
%h[1, 2];
%h[[R], [Q]];
