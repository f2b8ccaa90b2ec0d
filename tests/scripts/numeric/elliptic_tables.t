// Tables of orbits between elliptic elements and Cartesian coordinates.
// A circular equatorial orbit: position (1,0,0), velocity (0,1,0), and back.
ell_to_xyz(vnumR[1, 0, 0, 0, 0, 0], 1, P, V)$
afftab(P[1]); afftab(P[2]); afftab(P[3]);
afftab(V[1]); afftab(V[2]); afftab(V[3]);
xyz_to_ell(P, V, 1, E)$
// q comes out as -0: compare numerically
afftab(E[1]); afftab(E[2]); afftab(E[3]); afftab(E[4]); afftab(abs(E[5])); afftab(E[6]);
// an output may replace the input
W = vnumR[4, 0, 0, 0, 0, 0 : 1, 0, 0, 0, 0, 0]$
ell_to_xyz(W, 4, W, V3)$
afftab(W[1]); afftab(V3[2]);
// refusals leave every name as it was
xyz_to_ell(vnumR[1, 0, 0, 0], vnumR[0, 1, 0], 1, E);
xyz_to_ell(vnumR[1, 0, 0], vnumR[0, 1, 0, 0], 1, E);
ell_to_xyz(vnumR[1, 0, 0, 0, 0], 1, P, V);
xyz_to_ell(vnumR[1, 0, 0 : 2, 0, 0], vnumR[0, 1, 0], 1, E);
ell_to_xyz(vnumC[1, 0, 0, 0, 0, 0], 1, P, V);
m = [1, 2 : 3, 4]$
ell_to_xyz(m, 1, P, V);
xyz_to_ell(P, V, vnumR[1], E);
afftab(P[1]);
afftab(E[1]);
// the multiprecision mode has no conversion
_modenum = NUMFPMP$
ell_to_xyz(E, 1, P, V);
xyz_to_ell(P, V, 1, E);
_modenum = NUMDBL$
afftab(P[1]); afftab(V[2]); afftab(E[1]);
