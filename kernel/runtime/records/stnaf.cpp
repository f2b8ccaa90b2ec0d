// Defaults of the frequency-analysis record.
#include <cmath>
#include "runtime/records/stnaf.h"

// The pointers are overwritten, not freed, so a record that still holds its work arrays must
// release them before this call.
void naf_init(stnaf* naf) {
  naf->TRACE = stdout;
  naf->MACHEPS = 0;
  naf->NTERM = 0;
  naf->KTABS = 0;
  naf->NFOUND = 0;
  naf->ICPLX = 1;
  naf->IW = 1;
  naf->ISEC = 1;
  naf->REFSTAT = 0;
  naf->IPRNAF = -1;
  naf->FREQ = nullptr;
  naf->AMP = nullptr;
  naf->ORTHO = nullptr;
  naf->SIGNAL = nullptr;
  // Two pi: one turn in radians is the default frequency unit.
  naf->DTOUR = M_PI + M_PI;
  naf->TURNUNIT = 0;
  naf->FREQSTEP = 0;
  naf->XH = 0;
  naf->T0 = 0;
  naf->TOL = 1e-10;
  naf->TP = 0;
  naf->DNEPS = 1e100;
  naf->NULIN = 1;
  naf->NULIN_PAD = 0;
  naf->WINDOWS = nullptr;
}
