// Kernel start-up, reset and exit; the entries a program outside the kernel
// calls are in the embedding header.
#pragma once
#include "startup/zelk.h"

// Every subsystem's registrations (cells, hooks, printers, commands, steps of
// start-up, reset and exit), bottom layer first; the first thing zelk_init
// does, and a no-op after the first call. A program that uses the kernel
// without starting it calls this first.
void zlk_startup_register();
// Exit handler registered by zelk_init.
void zelk_exit();
