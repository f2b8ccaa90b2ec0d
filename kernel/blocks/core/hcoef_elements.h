// Element operations shared by every block kind whose elements are plain bytes:
// sizes and the zero and one elements come from the per-kind tables.
#pragma once
#include "coef/hcoef.h"

// Every element becomes the kind's one.
void Hcoef_setall_1(Hcoef* b);
// Byte move of n elements of the source's kind, from src[ps] to dst[pd].
void Hcoef_copydata(Hcoef* dst, int pd, Hcoef const* src, int ps, int n);
// The element at pos becomes the kind's zero, or its one.
void Hcoef_affect0(Hcoef* b, int pos);
void Hcoef_affect1(Hcoef* b, int pos);
