// Scheduler queries used by the runtime until the scheduler lands. The
// definitions are weak so the scheduler's own take over; delete this file
// and its .cpp then.
#pragma once

int VELTA_getmaxavailablecpu();
int VELTA_getindexcpu();
void VELTA_setindexcpu(int index);
