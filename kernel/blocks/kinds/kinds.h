// The records of kinds 5, 6 and 16 in the coefficient table, the representation
// mode POLH, and the conversion into d'Alembert blocks. The door of
// blocks/kinds/: outside blocks/ the room is included through this header
// alone.
#pragma once

// The start-up entries of the room's files, called by blocks_startup.
void coefhomog_vtable_init();
void coefhdal_vtable_init();
void coeffourier_vtable_init();
void cfregister_register();
void homog_cells_register();
