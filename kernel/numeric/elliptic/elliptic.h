// The series of the elliptic motion (ellip.h) and the conversions of orbits
// and of their tables (elliptid.h) as the rest of the kernel sees them; with
// the room's start-up and reset steps.
#pragma once
#include "numeric/elliptic/ellip.h"
#include "numeric/elliptic/elliptid.h"

class t_cctx;

// The start-up step and the reset step (CleanEllip) of the elliptic series.
void zlk_ellip_init();
void CleanEllip(t_cctx* cctx);
