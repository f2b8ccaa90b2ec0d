// Advice to the system on how to back large blocks of numbers.
#pragma once
#include <cstddef>

// A large block of numbers read and written whole (4 MiB or more): huge pages
// over the whole pages of [p, p + n), which spares most page faults of its
// first touch. The system may decline; nothing else changes.
void zlk_advise_hugepages(void* p, size_t n);

// A block about to be written whole for the first time (64 KiB or more): the
// whole pages of [p, p + n) faulted in by one call to the system rather than
// a fault a page, unless its first page is there already (memory the heap
// reuses). The system may decline; nothing else changes.
void zlk_advise_populate(void* p, size_t n);
