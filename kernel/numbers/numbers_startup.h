// Start-up entry of the numeric kinds.
#pragma once

// Registers the cells, hooks, printers, commands and start-up steps of the
// numeric kinds; called once by the kernel's start-up, before any table is
// built.
void numbers_startup();
// Each file's own registrations, called by numbers_startup.
void biasio_register();
void dblcoef_register();
void dblcoef_text_register();
void modenum_register();
void modenum_convert_register();
