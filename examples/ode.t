// The Kepler problem in the plane, x'' = -x/r^3, for the orbit of semi-major
// axis 1 and eccentricity 0.5 started at its pericentre: its energy is -1/2
// and its period 2 pi.
macro kepler[N, X, Y, DY] {
  r3 = (Y[1]^2 + Y[2]^2)^(3/2)$
  DY[1] = Y[3]$ DY[2] = Y[4]$
  DY[3] = -Y[1]/r3$ DY[4] = -Y[2]/r3$
};
Y0 = vnumR[0.5:0:0:sqrt(3)]$
A = integnum(0, 2*pi, pi/2, 1e-12, 1, 0.001, kepler, Y0)$
t = A[1]$ x = A[2]$ y = A[3]$ u = A[4]$ v = A[5]$
energy = (u^2 + v^2)/2 - 1/sqrt(x^2 + y^2)$
for k = 1 to size(t) { msg("t = %.6f  x = %+.9f  y = %+.9f  energy %+.12f\n", t[k], x[k], y[k], energy[k]); };
