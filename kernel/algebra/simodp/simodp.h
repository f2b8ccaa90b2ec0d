// The word-size modular library's set-up, called by the algebra's start-up:
// the rest of the kernel reaches the library only through the rooms above it.
#pragma once
#include <cstdint>

typedef void* (*t_simodp_allocfunc)(uint64_t count, uint64_t size, uint64_t alignment);
typedef void (*t_simodp_freefunc)(void* p, uint64_t count, uint64_t size, uint64_t alignment);

// Does nothing: the library has no state to build.
void libsimodp_init();
// Replaces the pair in force. A block goes back through the pair it came
// from, so the kernel calls this before any polynomial exists.
void libsimodp_set_memory_functions(t_simodp_allocfunc allocate, t_simodp_freefunc deallocate);
