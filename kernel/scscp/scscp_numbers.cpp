// OpenMath objects of the number value types, as the numbers' export cells
// write them on an SCSCP stream.
#include "coef/coefnum_output.h"
#include "scscp/scscp_omi.h"

int export_openmath(t_cctx*, const double& x, SCSCP_stFileclient** client, bool) {
  return SCSCP_io_writeOMFdouble(client, x, nullptr, nullptr);
}
