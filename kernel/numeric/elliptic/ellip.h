// The classical series of the elliptic motion, in the eccentricity e and
// X = exp(iM), built as the global script series "_SinE", "_CosE", "_AsR",
// "_RsA", "_Cosv", "_Sinv", "_Expiv", "_RsACosv", "_RsASinv" and "_RsAExpiv".
#pragma once

class t_cctx;

// Each builder makes its series (and those it needs) up to order n in e; a
// series already built to n or more is kept as it is.
void SinE(int n);
void CosE(int n);
void AsR(int n);
void RsA(int n);
void RsACosv(int n);
void RsASinv(int n);
void RsAExpiv(int n);
void Cosv(int n);
void Sinv(int n);
void Expiv(int n);
// Forgets every order built.
void zlk_ellip_var0();
