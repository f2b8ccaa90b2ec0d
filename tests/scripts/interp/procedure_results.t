// Commands that store their results into names they are given, called from a
// procedure with its own arguments as those names. Passed by reference, the
// results reach the caller's names: each is compared with the same command run
// at the top. Passed by value, an argument names a value, not a place: the
// command is refused as an assignment to it is, and the caller's values stay.
t = vnumR(0, 63)$ re = cos(2*pi*t/8)$ im = sin(2*pi*t/8)$
fft(re, im, S0, F0, 1, 0, 1, 0)$
ifft(S0, R0, Q0, 1, 0)$
M = [2, 1 : 1, 2]$ eigenvectors(M, V0, L0)$
coef_tab(1 + 2*x*y + 3*x^2, A0, B0, x)$
n0 = roots_numeric(x^2 - 2, COMPLEX, 0, Z0, E0, G0)$
i0 = integral(t^2, 0.25, 2, N0)$
div(x^3 + 1, x + 1, q0, r0)$

// ---- by reference: the caller's names receive the results
macro pfft[a, b] { fft(re, im, a, b, 1, 0, 1, 0)$ return 1; };
%pfft[[S1], [F1]];
max(abs(S1 - S0)); max(abs(F1 - F0));
// the statement's own vectors replaced by its results
macro pfftinplace[a, b] { fft(a, b, a, b, 1, 0, 1, 0)$ return 1; };
x1 = re$ y1 = im$
%pfftinplace[[x1], [y1]];
max(abs(x1 - S0)); max(abs(y1 - F0));
macro pifft[s, a, b] { ifft(s, a, b, 1, 0)$ return 1; };
%pifft[S0, [R1], [Q1]];
max(abs(R1 - R0)); max(abs(Q1 - Q0));
macro peigen[m, a, b] { eigenvectors(m, a, b)$ return 1; };
%peigen[M, [V1], [L1]];
max(abs(L1 - L0)); V1[1, 1] - V0[1, 1]; V1[2, 2] - V0[2, 2];
// references passed on by one procedure to another
macro ptab[a, b] { coef_tab(1 + 2*x*y + 3*x^2, a, b, x)$ return 1; };
macro pouter[a, b] { return %ptab[[a], [b]]; };
%pouter[[A1], [B1]];
A1[1] - A0[1]; A1[2] - A0[2]; A1[3] - A0[3]; B1[1] - B0[1]; B1[3] - B0[3];
macro proots[z, e, g] { return roots_numeric(x^2 - 2, COMPLEX, 0, z, e, g); };
n1 = %proots[[Z1], [E1], [G1]];
n1 - n0; Z1[1] - Z0[1]; Z1[2] - Z0[2];
macro pintegral[a] { return integral(t^2, 0.25, 2, a); };
i1 = %pintegral[[N1]];
i1 - i0; N1 - N0;
macro pdiv[q, r] { div(x^3 + 1, x + 1, q, r)$ return 1; };
%pdiv[[q1], [r1]];
q1 - q0; r1 - r0;
// the elements of an array, and the optional arguments passed on
dim C[1:2]$
%pfft[[C[1]], [C[2]]];
max(abs(C[1] - S0)); max(abs(C[2] - F0));
macro popt[...] { fft(re, im, macro_optargs[1], macro_optargs[2], 1, 0, 1, 0)$ return 1; };
%popt[[S2], [F2]];
max(abs(S2 - S0)); max(abs(F2 - F0));
write("v.txt", re, im)$
macro pread[a, b] { read("v.txt", a, b)$ return 1; };
vnumR a2, b2$
%pread[[a2], [b2]];
max(abs(a2 - re)); max(abs(b2 - im));

// ---- by value: refused, the session and the caller's values go on
x0 = vnumR(0, 1, 1/1023)$ y0 = 0*x0$
macro g[a, b] { fft(a, b, a, b, 1, 0, 1, 0)$ return 1; };
%g[x0, y0];
size(x0); max(abs(x0 - vnumR(0, 1, 1/1023))); max(abs(y0));
%pfft[S1, F1];
%pifft[S0, R1, Q1];
%peigen[M, V1, L1];
macro peigen2[m, a] { eigenvectors(m, a)$ return 1; };
%peigen2[M, V1];
%ptab[A1, B1];
macro ptabexp[a, b] { coef_tabexp(1 + 2*x*y, a, b, x)$ return 1; };
%ptabexp[A1, B1];
%proots[Z1, E1, G1];
macro pinterval[a] { return roots_interval(x^2 - 2, REAL, 1e-3, a); };
%pinterval[Z1];
%pintegral[N1];
macro pfreqa[a, b, c] { freqa(vnumR[1 : 2], vnumR[1 : 1], a, b, 2, 0.1, c)$ return 1; };
%pfreqa[1, 2, 3];
macro presonance[a, b] { freqareson(2, vnumR[1 : 1 : 1], a, 3, 1.5, b)$ return 1; };
%presonance[1, 2];
macro pnaf[a] { naftab(t, cos(t), a, FN, 2, 0.1, 0.1, 0)$ return 1; };
%pnaf[1];
macro ptime[a, b] { time_t(a, b)$ return 1; };
%ptime[1, 2];
%popt[S2, F2];
%pread[a2, b2];
// each refused call left the caller's results as they were
max(abs(S1 - S0)); max(abs(R1 - R0)); max(abs(L1 - L0)); A1[3] - A0[3]; Z1[1] - Z0[1]; N1 - N0;
max(abs(S2 - S0)); max(abs(a2 - re));
"alive";
