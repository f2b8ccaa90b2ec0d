// Kernel start-up, reset and exit.
#pragma once
class t_cctx;
t_cctx* zelk_init(int mode, int render);
void inizelk();
int yy_startparse();
int zlk_include(const char* filename);
