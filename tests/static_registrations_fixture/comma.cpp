/*
 * Registers kind 2 during initialisation; the comma drops the void result and yields true.
 */
#include "fixture.h"

const bool s_registered = (fx_register_kind(2), true);
