/*
 * Stubs for blocks without elements: they ignore their arguments, write nothing and return 0 where
 * a result is due.
 */
#include "blocks/zero_hcoef.h"

int zero_Min_Max_Polynome_Hcoef(int*, int*, int, t_homogtabexp_base const*, Hcoef const*) { return 0; }
void zero_compress_Hcoef(int, Hcoef*) {}
void zero_uncompress_Hcoef(Hcoef*) {}
void zero_ppcm_denominateur_Hcoef(t_cctx*, coef*, Hcoef const*) {}
