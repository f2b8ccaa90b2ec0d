// Typed reading and building of coefficients from the number types behind the
// kinds. copy2coef leaves its argument untouched; move2coef hands its storage
// over where it can (a GMP or MPFR value is swapped out, a heap cell is taken).
// Every result is in normal form: a value equal to zero is kind 0, a complex value
// with a zero imaginary part takes its real kind.
#pragma once
#include "coef/coefkind.h"
#include "coef/coef_numtypes.h"

// Value of c into an initialised number; a kind it does not accept is internal error 1007.
void coef2data(t_zintmp& out, const coef& c);
void coef2data(t_zratmp& out, const coef& c);
void coef2data(__mpz_struct (&out)[1], const coef& c);
void coef2data(__mpq_struct (&out)[1], const coef& c);
void coef2data(t_dbiasinterval& out, const coef& c);  // c is taken to be kind 11
void coef2data(t_dcbiasinterval& out, const coef& c);
void coef2data(t_ldcbiasinterval& out, const coef& c);
// Any number kind, through its conversion entries.
void coef2data(double& out, const coef& c);
void coef2data(complexe& out, const coef& c);
// The quad form: the value as a double, stored into the cell out points to.
void coef2data(double*& out, const coef& c);

coef copy2coef(const complexe& z);
coef move2coef(complexe& z);
// A new complex machine rational cell.
zrat* zrat_cree(rationnel re, rationnel im);
coef copy2coef(const rationnel& x);
coef move2coef(rationnel& x);
// Quad cells: a copy is zero-tested into a new cell; a moved cell is taken as it is.
coef copy2coef(const double* x);
coef move2coef(double* x);
coef copy2coef(const zquad& z);
coef move2coef(zquad* z);
// Normalised coefficient holding a copy of x: zero 0, integral rational 22, else 18.
coef copy2coef(const __mpz_struct* x);
coef copy2coef(const __mpq_struct (&x)[1]);
coef move2coef(__mpz_struct (&x)[1]);
coef move2coef(__mpq_struct (&x)[1]);
// MPFR and MPC copies are rounded to nearest at the context's precision; moves keep theirs.
coef copy2coef(const __mpfr_struct* x);
coef move2coef(__mpfr_struct (&x)[1]);
coef copy2coef(const __mpc_struct* x);
coef move2coef(__mpc_struct (&x)[1]);
// Takes a heap cell of an MPC value in normal form (a zero imaginary part
// leaves the real part in an MPFR cell). When memory is refused (error 436)
// the cell is left whole to the caller; so is x by the moves above.
coef zfpmpcell2coef(__mpc_struct (*z)[1]);
coef copy2coef(const t_zintmp& x);
coef move2coef(t_zintmp& x);
coef copy2coef(const t_zratmp* x);
coef move2coef(t_zratmp* x);
// Real intervals keep their kind whatever they hold: [0, 0] is kind 11. A complex
// interval with the imaginary part [0, 0] becomes its real kind (zero when the
// real part is [0, 0] too).
coef copy2coef(const t_dbiasinterval& x);
coef copy2coef(const t_dcbiasinterval& x);
coef copy2coef(const t_ldbiasinterval& x);
coef copy2coef(const t_ldcbiasinterval& x);
coef move2coef(t_dbiasinterval* x);
coef move2coef(t_dcbiasinterval* x);
coef move2coef(t_ldbiasinterval* x);
coef move2coef(t_ldcbiasinterval* x);
// Residues modulo p: 0 is kind 0, any other residue the kind of its width.
coef copy2coef(const unsigned char& x);
coef copy2coef(const unsigned short& x);
coef copy2coef(const unsigned int& x);
coef move2coef(unsigned char& x);
coef move2coef(unsigned short& x);
coef move2coef(unsigned int& x);
// A deep copy, or the 32 bytes handed over (the source is left as zero).
coef copy2coef(const coef& c);
coef move2coef(coef& c);
