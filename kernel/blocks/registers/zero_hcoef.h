// Block entries of the zero kind, the element kind of an empty block: an empty
// block has no element, so it moves no degree bound, needs no compaction and
// brings no denominator.
#pragma once
#include "coef/hcoef.h"

class t_cctx;
struct t_homogtabexp_base;

int zero_Min_Max_Polynome_Hcoef(int* lo, int* hi, int var, t_homogtabexp_base const* tab, Hcoef const* b);
void zero_compress_Hcoef(int mode, Hcoef* b);
void zero_uncompress_Hcoef(Hcoef* b);
void zero_ppcm_denominateur_Hcoef(t_cctx* ctx, coef* lcm, Hcoef const* b);
