x0 = vnumR(0, 1, 1/1023)$ y0 = 0*x0$ M = [2, 1 : 1, 2]$
macro g[a, b] { fft(a, b, a, b, 1, 0, 1, 0)$ return 1; }; %g[x0, y0]; %g[[x0], [y0]];
macro h[a, b] { eigenvectors(M, a, b)$ div(x^2 - 1, x + 1, a, b)$ return 1; }; %h[1, 2]; %h[[F], [E]];
