#include "series/polytask.h"

void zlk_polytask_init() {}
void zlk_polytask_setworkers(int) {}
