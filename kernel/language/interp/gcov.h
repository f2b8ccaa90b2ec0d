// Coverage reports: which characters of chosen source ranges (procedure texts)
// run while the recorder is active, the covered lines of each range, and one
// HTML page with a summary table and the annotated source. The recorder watches
// execution through the node hook.
#pragma once
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"

class t_cctx;
class t_macro;
class t_macrostl;
struct treeabs;
struct treesharedcode;

class t_gcov {
 public:
  struct t_cov_code {
    const char* m_name;  // borrowed
    treesharedcode* m_code;  // a reference is held
    t_tree_loc m_range;
    int32_t m_nblines;
    int32_t m_nbcovered;
    t_basicvector<int>* m_marks;  // one per character of the text: -1 outside, 0 not run, 1 run
  };

  t_gcov() = default;
  ~t_gcov() { clear(); }
  t_gcov(const t_gcov&) = delete;
  t_gcov& operator=(const t_gcov&) = delete;

  void start();
  void stop();
  bool add(const t_macrostl* procedure);
  bool add(const t_macro* procedure);
  bool add(const char* name, treesharedcode* text, const t_tree_loc* range);
  void clear();
  bool find(const treesharedcode* text, uint64_t& index) const;
  void addcoverage(const t_tree_loc* loc, uint64_t index);
  void addcoverage_wochild(const t_tree_loc* loc, uint64_t index, treeabs* node);
  void computecoverage(t_cov_code& entry);
  bool generate_html(const char* path);
  bool generate_html(t_cov_code& entry, FILE* file);

  uint64_t size() const { return m_codes.size(); }
  t_cov_code& operator[](uint64_t i) { return m_codes[i]; }

  // The node hook's work: marks what the node runs, under the lock.
  void record(t_cctx* cctx, t_tree_loc loc, treeabs* node);

 private:
  std::vector<t_cov_code> m_codes;
  // Workers of parallel loops evaluate nodes too: lookups, marks and new
  // entries go under this lock.
  std::mutex m_lock;
};

void gcov_pre_callback(t_cctx* cctx, t_tree_loc loc, treeabs* node, void* data);
void gcov_generate_htmlchar(FILE* f, char c);
