// Start-up entry of the numeric kinds.
// Each room declares its files' start-up entries in its door.
#pragma once

// Registers the cells, hooks, printers, commands and start-up steps of the
// numeric kinds; called once by the kernel's start-up, before any table is
// built.
void numbers_startup();
