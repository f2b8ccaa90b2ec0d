// Start-up entry of the printers and writers.
#pragma once

// Registers the cells, hooks, printers and commands of the printers and writers;
// called once by the kernel's start-up, before any table is built.
void output_startup();
// Each file's own registrations, called by output_startup.
void affcos_register();
void affiche_register();
void affpolp_register();
void affpoly_register();
void afffraction_register();
void coefnum_output_placeholder_register();
void export_ser_register();
void polr_openmath_register();
void serfile_string_register();
void serfile_text_register();
