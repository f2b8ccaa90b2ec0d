// Storage of GMP's numbers: the limb arrays of up to eight limbs, which are
// nearly all of those a series of exact coefficients holds, are cut from
// per-thread blocks of three sizes (16, 32 and 64 bytes) instead of the C
// heap; larger ones stay on the heap. GMP gives the size of every block it frees or
// grows, so the size alone says where a block came from. The own limb of an
// integer cell (coef_numtypes.h) is known by its block: it is never freed,
// and a number outgrowing it moves to a block of its own.
//
// The functions are GMP's memory functions from the moment the kernel is
// loaded, before any GMP number exists. Builds that check memory accesses take
// the small blocks from the heap, where the checker sees every one.
#pragma once
#include <cstddef>
#include "runtime/containers/containers.h"

void* zlk_gmpmem_alloc(size_t n);
void* zlk_gmpmem_realloc(void* p, size_t oldn, size_t n);
void zlk_gmpmem_free(void* p, size_t n);
// Whether GMP allocates through the functions above in this process.
bool zlk_gmpmem_installed();
// GMP's own scratch of a call that memory running out unwound (error 436):
// its temporary blocks, which GMP frees only when the call returns, are known
// by the functions above from 64 KB up on the thread that made them, and
// given back on that thread where the unwinding stopped (zlk_runnomemory).
// Registered at start-up.
void zlk_gmpmem_releasescratch();
// A call into MPFR or MPC, whose temporaries (numbers and blocks of its own)
// the library frees only when the call returns: a refusal unwinding through
// it would leave them held. Inside such a call a refused block is served
// instead from blocks set aside beforehand (made whole by begin), so that the
// call runs to its end and frees what it made; end(true) then reports the
// refusal (error 436), end(false) is for a call that unwound all the same.
// The allocators ask for a spare block only once they have refused, so that
// no other allocation pays for it.
// A call that records (one into MPFR or MPC whose outputs have all their
// storage before it starts, at a precision where its temporaries may outgrow
// the spare blocks) notes every block it makes and frees, and when a refusal
// no spare block could serve unwinds it, gives back what it made and did not
// free, MPFR's caches and pools dropped first, and sets MPFR's exponent range
// back. While any call records, GMP's functions are ones that note; the plain
// ones come back after, so that other work pays nothing.
void zlk_gmpmem_libcall_begin(bool record = false);
void zlk_gmpmem_libcall_end(bool returned);
// The hook the allocators ask once they have refused n bytes (runtime's
// zlk_setrefusedblock): inside a library call, a spare block of the kind
// asked (a small block's when smallblock); null elsewhere.
void* zlk_gmpmem_spare(size_t n, bool smallblock);
class t_gmpmem_libcall {
 public:
  explicit t_gmpmem_libcall(bool record = false) { zlk_gmpmem_libcall_begin(record); }
  ~t_gmpmem_libcall() {
    if (!m_done) zlk_gmpmem_libcall_end(false);
  }
  t_gmpmem_libcall(const t_gmpmem_libcall&) = delete;
  t_gmpmem_libcall& operator=(const t_gmpmem_libcall&) = delete;
  // the call returned: error 436 when a spare block served it
  void done() {
    m_done = true;
    zlk_gmpmem_libcall_end(true);
  }

 private:
  bool m_done = false;
};
// The blocks of many numbers freed in a row (the leaves of a freed series):
// each block that would go back to a slab on its own is linked into that
// slab's chain instead, through its first word, and each chain goes back in
// one call when the object ends (the slab's per-thread state looked up once,
// not per block). Blocks of the heap go at once.
class t_gmpmem_chains {
 public:
  t_gmpmem_chains() = default;
  t_gmpmem_chains(const t_gmpmem_chains&) = delete;
  t_gmpmem_chains& operator=(const t_gmpmem_chains&) = delete;
  ~t_gmpmem_chains();
  // As zlk_gmpmem_free(p, n).
  void free(void* p, size_t n);
  // As zlk_smallblock_free(p, n).
  void freesmall(void* p, size_t n);
  // As zlk_anycellblock_free(p); as zlk_mpzcell_free(p, wide).
  void freecell(void* p);
  void freecell(void* p, bool wide) { link(wide ? m_widecells : m_cells, p); }
  // As zlk_ratcellblock_free(p).
  void freeratcell(void* p) { link(m_ratcells, p); }

 private:
  static void link(void*& chain, void* p) {
    *static_cast<void**>(p) = chain;
    chain = p;
  }
  void* m_small[3] = {nullptr, nullptr, nullptr};  // of 16, 32 and 64 bytes
  void* m_cells = nullptr;
  void* m_widecells = nullptr;
  void* m_ratcells = nullptr;
};
// FLINT's blocks come from the kernel's checked allocators, so that running
// out inside FLINT is error 436 like anywhere else in the kernel (recoverable
// inside a statement, see t_zlk_recoverable) rather than FLINT's abort. Its
// blocks are the C heap's, as FLINT's own would be: installed by the
// loader of numbers/libs/flintlib.h through FLINT's setter, before any FLINT call.
typedef void (*t_flintmem_setter)(void* (*)(size_t), void* (*)(size_t, size_t), void* (*)(void*, size_t),
                                  void (*)(void*));
void zlk_flintmem_install(t_flintmem_setter set);
