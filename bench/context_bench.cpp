// Cost of a context copy as the parallel adaptors make one per task, and of the
// name-keyed tree against std::map on a million names.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"

namespace {

// A parent with a few variables, paths and marks, as during a computation.
struct t_parent {
  t_cctx ctx;
  std::vector<t_variable*> vars;
  t_parent() {
    // The context is installed as the local one before any of its settings or variables are made.
    t_cctx::setLocalCctx(&ctx);
    ctx.setPath("/home/user/scripts/");
    ctx.setUserLibraryPath("/home/user/lib/");
    char name[16];
    for (int i = 0; i < 64; ++i) {
      snprintf(name, sizeof name, "x%d", i);
      // strdup gives each variable its own heap text, since the buffer is overwritten on the next
      // pass.
      vars.push_back(new t_variable(strdup(name)));
    }
    ctx.setHomogeneousVariable(vars.back());
  }
};

// One parent serves several benchmarks. It is built on first use and never deleted, so no
// destructor runs for it at exit.
t_parent& parent() {
  static t_parent* p = new t_parent;
  return *p;
}

void BM_PushCopyPop(benchmark::State& state) {
  t_cctx* p = &parent().ctx;
  t_cctx::setLocalCctx(p);
  for (auto _ : state) {
    t_cctx copy;
    copy.pushandcopyLocalCctx(p);
    benchmark::DoNotOptimize(copy.getModenum());
    // The pop closes the push of the same iteration while the copy still exists; the copy is
    // destroyed at the closing brace.
    copy.popLocalCctx();
  }
}
BENCHMARK(BM_PushCopyPop);

// A copy that writes a setting and an owned member (the search path).
void BM_PushCopyWritePop(benchmark::State& state) {
  t_cctx* p = &parent().ctx;
  t_cctx::setLocalCctx(p);
  for (auto _ : state) {
    t_cctx copy;
    copy.pushandcopyLocalCctx(p);
    copy.setModenum(NUMRAT);
    copy.setPath("/tmp/");
    copy.popLocalCctx();
  }
}
BENCHMARK(BM_PushCopyWritePop);

// A copy that takes a private ordering, as a temporary reordering does.
void BM_PushCopyReorderPop(benchmark::State& state) {
  t_parent& pr = parent();
  t_cctx::setLocalCctx(&pr.ctx);
  for (auto _ : state) {
    t_cctx copy;
    copy.pushandcopyLocalCctx(&pr.ctx);
    // The position returned here is the one handed to reorder, so this call has to come first.
    int pos = copy.reorder_init(true);
    copy.reorder(pr.vars[10], pos, false);
    copy.popLocalCctx();
  }
}
BENCHMARK(BM_PushCopyReorderPop);

void BM_CompareOrder(benchmark::State& state) {
  t_parent& pr = parent();
  int i = 0;
  for (auto _ : state) {
    // The masks keep both arguments in 0..63, matching the 64 variables of the parent. For
    // example, i = 10 compares 10 with 70 & 63 = 6, and i = 32 compares 32 with itself.
    benchmark::DoNotOptimize(pr.ctx.compareOrder(i & 63, (i * 7) & 63));
    ++i;
  }
}
BENCHMARK(BM_CompareOrder);

struct t_item {
  char name[12];
  const char* getName() const { return name; }
  void destroy() {}
};

// One million distinct names in random order.
const std::vector<t_item>& items() {
  static std::vector<t_item> v = [] {
    std::vector<t_item> r(1000000);
    // Zero padding gives every name eight characters, v0000000 to v0999999, which fit the 12 bytes
    // with their terminator.
    for (size_t i = 0; i < r.size(); ++i) snprintf(r[i].name, sizeof r[i].name, "v%07zu", i);
    std::shuffle(r.begin(), r.end(), std::mt19937(42));
    return r;
  }();
  return v;
}

// Frees the nodes only; the items stay with the caller's vector. Both subtrees go before the node
// because its links are read from it. The recursion goes as deep as the tree is high.
void free_nodes(t_genarbre<t_item*>* t) {
  if (!t) return;
  free_nodes(t->left);
  free_nodes(t->right);
  free(t);
}

void BM_AvlInsert(benchmark::State& state) {
  // The tree takes pointers to non-const items, so it works on a local copy that outlives every
  // tree built below.
  std::vector<t_item> v = items();
  for (auto _ : state) {
    t_genarbre<t_item*>* root = nullptr;
    for (auto& it : v) zlk_genarbre_insert(&it, &root);
    benchmark::DoNotOptimize(root);
    // Releasing a million nodes is kept out of the insertion time.
    state.PauseTiming();
    free_nodes(root);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * v.size());
}
BENCHMARK(BM_AvlInsert)->Unit(benchmark::kMillisecond);

void BM_MapInsert(benchmark::State& state) {
  std::vector<t_item> v = items();
  for (auto _ : state) {
    std::map<std::string, t_item*> m;
    for (auto& it : v) m.emplace(it.name, &it);
    benchmark::DoNotOptimize(m.size());
    state.PauseTiming();
    // Emptying the map while the clock is stopped leaves its destructor, which runs after timing
    // resumes, almost nothing to do.
    m.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * v.size());
}
BENCHMARK(BM_MapInsert)->Unit(benchmark::kMillisecond);

void BM_AvlFind(benchmark::State& state) {
  std::vector<t_item> v = items();
  t_genarbre<t_item*>* root = nullptr;
  for (auto& it : v) zlk_genarbre_insert(&it, &root);
  std::vector<t_item> probe = items();
  // A second seed makes the lookup order differ from the insertion order. The names are the same,
  // so each probe looks for a name that was inserted.
  std::shuffle(probe.begin(), probe.end(), std::mt19937(7));
  for (auto _ : state) {
    for (auto& it : probe) benchmark::DoNotOptimize(zlk_genarbre_find(it.name, root));
  }
  state.SetItemsProcessed(state.iterations() * probe.size());
  free_nodes(root);
}
BENCHMARK(BM_AvlFind)->Unit(benchmark::kMillisecond);

void BM_MapFind(benchmark::State& state) {
  std::vector<t_item> v = items();
  std::map<std::string, t_item*> m;
  for (auto& it : v) m.emplace(it.name, &it);
  std::vector<t_item> probe = items();
  std::shuffle(probe.begin(), probe.end(), std::mt19937(7));
  // Declared outside the loops so that its storage is reused from one lookup to the next.
  std::string key;
  for (auto _ : state) {
    for (auto& it : probe) {
      key.assign(it.name);  // lookups start from a C text, as the kernel's do
      benchmark::DoNotOptimize(m.find(key));
    }
  }
  state.SetItemsProcessed(state.iterations() * probe.size());
}
BENCHMARK(BM_MapFind)->Unit(benchmark::kMillisecond);

}  // namespace
