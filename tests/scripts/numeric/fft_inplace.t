// fft and ifft read their vectors in place: the results may replace them, and
// an element of an array or a range of a vector reads as the vector does.
x = vnumR[1:2:3:4]$ y = vnumR[0:1:0:1]$
fft(x, y, S, F, 1, 0, 1, 0)$
x0 = x$ y0 = y$
fft(x, y, x, y, 1, 0, 1, 0)$
max(abs(x - S)); max(abs(y - F));
fft(x0, y0, y0, x0, 1, 0, 1, 0)$
max(abs(y0 - S)); max(abs(x0 - F));
x0 = vnumR[1:2:3:4]$ y0 = vnumR[0:1:0:1]$
dim A[1:2]$ A[1] = x0$ A[2] = y0$
fft(A[1], A[2], A[1], A[2], 1, 0, 1, 0)$
max(abs(A[1] - S)); max(abs(A[2] - F));
z = vnumR[0:1:2:3:4]$
fft(z[2:5], y0, S4, F4, 1, 0, 1, 0)$
max(abs(S4 - S));
ifft(S, R, Q, 1, 0)$
max(abs(R - x0)); max(abs(Q - y0));
ifft(S, S, Q, 1, 0)$
max(abs(S - x0)); max(abs(Q - y0));
