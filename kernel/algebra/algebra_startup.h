// Start-up of the algebra: what the kernel's start-up calls. Each room
// declares its own entries in its door; only algebra_startup.cpp calls them.
#pragma once

// Registers the cells, hooks, printers and commands of the algebra; called once by
// the kernel's start-up, before any table is built.
void algebra_startup();
// The start-up step of the word-size modular library: started, on the kernel's
// aligned allocator.
void algebra_start_simodp();
