// Flat loops over arrays of real intervals: conversions to and from the machine
// numbers and the position of the element of largest magnitude. The destination
// comes first; a count of 0 or less does nothing.
#pragma once
#include "coef/coef_numtypes.h"
#include "numbers/common/ratovf.h"

// The quad value enclosed: [d, d], the quad type being the double here.
void vquad2vintdbl(t_dbiasinterval* r, const double* x, int n);
void vdbl2vintquad(t_ldbiasinterval* r, const double* x, int n);
// The midpoints.
void vintdbl2vquad(double* r, const t_dbiasinterval* x, int n);
void vintquad2vdbl(double* r, const t_ldbiasinterval* x, int n);
void vintdbl2vintquad(t_ldbiasinterval* r, const t_dbiasinterval* x, int n);
// The outward-rounded enclosures of machine rationals; a ratovf holding a
// double gives the point interval of the double.
void vrat2vintdbl(t_dbiasinterval* r, const rationnel* x, int n);
void vrat2vintdbl(t_dbiasinterval* r, const ratovf* x, int n);
void vrat2vintquad(t_ldbiasinterval* r, const rationnel* x, int n);
void vrat2vintquad(t_ldbiasinterval* r, const ratovf* x, int n);

// 0-based position of the first element of largest magnitude (the larger
// absolute value of its bounds); 0 for one element or none.
int vintdbl_imax(const t_dbiasinterval* x, int n);
int vintquad_imax(const t_ldbiasinterval* x, int n);
