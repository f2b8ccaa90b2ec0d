// Frequency analysis as the rest of the kernel sees it: the runs on data
// files and vectors (nafaut.h), the analysis windows (list_fenetre_naf.h) and
// freqa (freqa.h); with the room's registration.
#pragma once
#include "numeric/frequency/nafaut.h"
#include "numeric/frequency/list_fenetre_naf.h"
#include "numeric/frequency/freqa.h"

// The printer of analysis records, called by numeric_startup.
void naf_display_register();
