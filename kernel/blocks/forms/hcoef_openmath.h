// OpenMath form of block series (kinds 5 and 6): a distributed polynomial of
// the content dictionaries polyd1 and fieldname1. 1 when every write
// succeeded.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
struct SCSCP_stFileclient;

int Hcoef_export_openmath(t_cctx* ctx, coef const* c, SCSCP_stFileclient** client, bool flag);
int HDAL_export_openmath(t_cctx* ctx, coef const* c, SCSCP_stFileclient** client, bool flag);
