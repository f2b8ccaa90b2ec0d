// The script profiler: user, wall-clock and system time per source line of
// every script text that runs while it is active, written as one HTML page with
// one tab per text. It watches execution through the statement hooks.
#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include "runtime/errors/errors.h"
#include "runtime/console/console.h"

class t_cctx;
struct elt_runpile;
struct treesharedcode;

class t_profiler {
 public:
  struct t_record {
    t_zlk_timeval m_user;
    t_zlk_timeval m_real;
    t_zlk_timeval m_system;
  };
  enum { STACKSIZE = 1000 };

  t_profiler() = default;
  ~t_profiler() { clear(); }
  t_profiler(const t_profiler&) = delete;
  t_profiler& operator=(const t_profiler&) = delete;

  bool init(treesharedcode* text);
  // Starts and stops a statement of the calling thread; starts and stops pair
  // by depth on each thread.
  bool start_record_cmd(const t_tree_loc* loc);
  bool stop_record_cmd(const t_tree_loc* loc);
  bool finish_record();
  void clear();
  treesharedcode* getBuffer() const { return m_buffer; }
  // The section of the text; option is its place in the page, from 0.
  void generate_html(int option, FILE* file) const;

  // The line records and the totals.
  const std::vector<t_record>& lines() const { return m_lines; }
  std::vector<t_record>& lines() { return m_lines; }
  const t_record& total() const { return m_total; }
  t_record& total() { return m_total; }

 private:
  // Start records by nesting depth, one stack per thread.
  struct t_stack {
    std::vector<t_record> records = std::vector<t_record>(STACKSIZE);
    uint64_t depth = 0;
  };

  std::vector<t_record> m_lines;
  t_record m_total{};
  treesharedcode* m_buffer = nullptr;
  std::map<std::thread::id, t_stack> m_stacks;
};

class t_vectorprofiler {
 public:
  void start_record_cmd(elt_runpile* pile, const t_tree_loc* loc);
  void stop_record_cmd(elt_runpile* pile, const t_tree_loc* loc);
  void finish_record();
  bool generate_html(const char* name, const char* path, bool flag) const;
  const std::vector<std::shared_ptr<t_profiler>>& profilers() const { return m_profilers; }

 private:
  t_profiler* find(const elt_runpile* pile) const;

  std::vector<std::shared_ptr<t_profiler>> m_profilers;
  // Workers of parallel loops run statements too: the list and the line
  // records change under this lock.
  mutable std::mutex m_lock;
};

void profiler_set0(t_profiler::t_record& r);
bool profiler_start_record(t_profiler::t_record& r);
bool profiler_stop_record(t_profiler::t_record& r);
void profiler_add(t_profiler::t_record& r, const t_profiler::t_record& other);
// The XHTML document type, the html start tag, "<head>" and the character set of
// the profiler's and the coverage report's pages.
void profiler_html_head(FILE* f);
// Writes the line at position (line break excluded, markup escaped) and moves
// position past its line break.
void profiler_generate_htmlline(FILE* f, const char* text, uint64_t length, uint64_t& position);
// Writes line n (from 0) of the text.
void profiler_generate_htmllineno(FILE* f, const char* text, uint64_t length, uint64_t n);

void profiler_pre_callback(t_cctx* cctx, t_tree_loc loc, void* data);
void profiler_post_callback(t_cctx* cctx, t_tree_loc loc, void* data);

extern "C" {
// Starts profiling every statement; hand the result to profiler_end.
t_vectorprofiler* profiler_start();
// Writes the page (unless an execution error is pending), releases the profile
// and removes the statement hooks.
void profiler_end(t_vectorprofiler* profile, const char* name, const char* path, int flag);
}
