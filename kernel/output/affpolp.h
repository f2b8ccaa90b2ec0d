// Printing entries of the dense recursive polynomial kind.
#pragma once

// Fills the printing entries of the dense kind's row of the operation table.
void coefpolp_output_init();
