#include "blocks/core/htabmulcache.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include "blocks/homog/homog.h"
#include "blocks/core/homoginfo.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {
HDALcache s_cache{};

uint64_t budget() { return (uint64_t)g_homoginfo.memlimit << 20; }

void link_head(HDALcache* c, HDALcache_list* l) {
  l->prev = nullptr;
  l->next = c->head;
  if (c->head) c->head->prev = l;
  c->head = l;
  if (!c->tail) c->tail = l;
}
void unlink_loaded(HDALcache* c, HDALcache_list* l) {
  if (l->prev) l->prev->next = l->next;
  else c->head = l->next;
  if (l->next) l->next->prev = l->prev;
  else c->tail = l->prev;
  l->prev = l->next = nullptr;
}
void unlink_spilled(HDALcache* c, HDALcache_list* l) {
  if (l->prev) l->prev->next = l->next;
  else c->spilled = l->next;
  if (l->next) l->next->prev = l->prev;
  l->prev = l->next = nullptr;
}

void free_entries(HMulTable* t) {
  free(t->rows[0]);
  free(t->rows);
  t->rows = nullptr;
}

// The file, made on first need: unlinked at once, so that only the stream
// keeps it (a process that dies leaves nothing in the temporary directory).
bool open_file(HDALcache* c) {
  if (c->file) return true;
  if (c->filefailed) return false;
  FILE* f = nullptr;
  char* name = zlk_tmpnam(&f, "w+b");
  if (name) {
    snprintf(c->path, sizeof c->path, "%s", name);
    unlink(name);
    free(name);
    zlk_runwarning(19, c->path);
  }
  if (!f) {
    c->filefailed = true;
    if (!t_cctx::haveError()) zlk_runerror(255, strerror(errno ? errno : EIO));
    return false;
  }
  c->file = f;
  return true;
}

// Writes and frees the entries of one table not in use; false when it is in
// use or when the file cannot take it (the table then stays in memory).
bool spill(HDALcache* c, HDALcache_list* victim) {
  if (!open_file(c)) return false;
  int64_t zero = 0;
  if (!victim->state.compare_exchange_strong(zero, -1)) return false;
  HMulTable* t = victim->table;
  if (victim->offset < 0) {
    // tables never change: a table spilled before keeps its first copy
    clearerr(c->file);
    off_t at = -1;
    if (fseeko(c->file, 0, SEEK_END) == 0) at = ftello(c->file);
    if (at < 0 || fwrite(t->rows[0], 1, t->len, c->file) != t->len || fflush(c->file) != 0) {
      const int e = errno ? errno : EIO;
      victim->state.store(0);
      c->filefailed = true;
      if (!t_cctx::haveError()) zlk_runerror(255, strerror(e));
      return false;
    }
    victim->offset = at;
  }
  free_entries(t);
  c->bytes -= t->len;
  unlink_loaded(c, victim);
  victim->next = c->spilled;
  if (c->spilled) c->spilled->prev = victim;
  c->spilled = victim;
  return true;
}

// Spills the oldest tables not in use until the budget holds; tables in use
// are passed over, never waited for.
void evict(HDALcache* c) {
  const uint64_t b = budget();
  HDALcache_list* l = c->tail;
  while (c->bytes > b && l && !c->filefailed) {
    HDALcache_list* newer = l->prev;
    spill(c, l);
    l = newer;
  }
}

// Reads the entries of a spilled table back; false when another thread
// reloaded it (or is no longer needed to).
bool reload(HDALcache* c, HMulTable* t) {
  std::lock_guard<std::mutex> g(*c->mutex);
  HDALcache_list* l = HMulTable_cache(t);
  int64_t spilt = -1;
  if (!l->state.compare_exchange_strong(spilt, -2)) return false;
  evict(c);
  unlink_spilled(c, l);
  link_head(c, l);
  if (t->width > 1) zlk_iceerror(1014, "HDALcache_load", (int)t->width);
  const size_t esize = t->width == 0 ? 2 : 4;
  char* block = static_cast<char*>(zlk_malloc(t->len ? t->len : 1, "HDALcache_load"));
  void** rows = static_cast<void**>(zlk_calloc(t->nrows ? t->nrows : 1, sizeof(void*), "HDALcache_load"));
  for (uint64_t r = 0; r < t->nrows; ++r) rows[r] = block + r * t->ncols * esize;
  clearerr(c->file);
  if (fseeko(c->file, l->offset, SEEK_SET) != 0 || fread(block, 1, t->len, c->file) != t->len)
    zlk_fatalerror(435, c->path, strerror(ferror(c->file) ? errno : EIO));
  t->rows = rows;
  c->bytes += t->len;
  l->state.store(1);
  return true;
}
}  // namespace

HDALcache* Htabmulcache_get() { return &s_cache; }

void s_HDALcache_init(HDALcache* c) {
  if (c->ready) s_HDALcache_exit(c);
  c->head = c->tail = c->spilled = nullptr;
  c->file = nullptr;
  c->path[0] = '\0';
  c->bytes = 0;
  c->filefailed = false;
  c->mutex = zlk_new<std::mutex>();
  c->ready = true;
}

void s_HDALcache_exit(HDALcache* c) {
  if (!c->ready) return;
  if (c->file) fclose(c->file);  // the file was unlinked when it was made
  for (HDALcache_list* lists[] = {c->head, c->spilled}; HDALcache_list * l : lists)
    while (l) {
      HDALcache_list* next = l->next;
      delete l;  // made by zlk_new
      l = next;
    }
  delete c->mutex;
  *c = HDALcache{};
}

void Htabmulcache_add(HMulTable* t) {
  HDALcache* c = &s_cache;
  std::lock_guard<std::mutex> g(*c->mutex);
  // the entry first: one refused (error 436) leaves the cache as it was
  HDALcache_list* l = zlk_new<HDALcache_list>();
  evict(c);
  l->table = t;
  l->offset = -1;
  link_head(c, l);
  c->bytes += t->len;
  HMulTable_setcache(t, l);
}

void Htabmulcache_lock(HMulTable* t) {
  HDALcache_list* l = HMulTable_cache(t);
  for (;;) {
    int64_t s = l->state.load();
    if (s >= 0) {
      if (l->state.compare_exchange_weak(s, s + 1)) return;
      continue;
    }
    // the reload runs under the mutex: a second thread waits there, then
    // finds the table in memory and pins it
    if (reload(&s_cache, t)) return;
  }
}

void Htabmulcache_unlock(HMulTable* t) { HMulTable_cache(t)->state.fetch_sub(1); }

void Htabmulcache_movetable(HMulTable* newaddr, HMulTable* oldaddr) {
  HDALcache* c = &s_cache;
  if (!c->ready) return;
  std::lock_guard<std::mutex> g(*c->mutex);
  HDALcache_list* l = HMulTable_cache(newaddr ? newaddr : oldaddr);
  if (l) l->table = newaddr;
}

void HDALinitmem(int) { s_HDALcache_init(&s_cache); }

void HDALreset_tabmul() { s_HDALcache_exit(&s_cache); }
