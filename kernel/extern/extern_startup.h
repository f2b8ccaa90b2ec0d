// Start-up and reset entries of the outside C libraries.
#pragma once

void idopac_vtableinit();
void idstruct_vtableinit();
void zlk_externfunc_init();
void zlk_externfunc_reset();
