// Start-up entry of the script front end.
#pragma once

// Registers the cells, hooks, printers and commands of the script front end;
// called once by the kernel's start-up, before any table is built.
void frontend_startup();
// Each file's own registrations, called by frontend_startup.
void keywords_completion_register();
