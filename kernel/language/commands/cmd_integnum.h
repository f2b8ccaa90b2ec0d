// The commands of numerical integration and map iteration.
#pragma once

// Binds integnum, integnumfcn and iternum to their handlers.
void integnum_cmd_bind();
