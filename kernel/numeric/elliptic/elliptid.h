// Conversions between the non-singular elliptic elements (a, lambda, k, h, q,
// p) of a two-body orbit and its Cartesian position and velocity: one orbit at
// a time, and whole tables of orbits held as arrays of numerical vectors.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
class t_tableau;

// Kepler's equation F - k sin F + h cos F = lambda. False when the Newton
// iterations do not settle: F is then NaN, and so is lambda in the first form.
bool keplkh2(double& lambda, double k, double h, double& F);
bool keplkh2_quad(double lambda, double k, double h, double& F);

// One orbit: ell = (a, lambda, k, h, q, p), pos and vel three numbers each.
void ELLIPXN(const double ell[6], double mu, double pos[3], double vel[3]);
void XYZKHQPN(const double pos[3], const double vel[3], double mu, double ell[6]);
// The same for the quad vectors, whose elements are doubles.
void ELLIPXN_quad(const double ell[6], double mu, double pos[3], double vel[3]);
void XYZKHQPN_quad(const double pos[3], const double vel[3], double mu, double ell[6]);

// Tables: arrays of six (elements) or three (positions, velocities) vectors of
// the numeric mode's real-vector kind, entry j of each vector for orbit j. The
// outputs are set to new arrays owned by the caller; 0 after a run-time error,
// with nothing created.
int tabnum_ellipx(t_cctx* cctx, const t_tableau* elements, const coef& mu, t_tableau*& positions,
                  t_tableau*& velocities);
int tabnum_xyzkhqp(t_cctx* cctx, const t_tableau* positions, const t_tableau* velocities, const coef& mu,
                   t_tableau*& elements);
