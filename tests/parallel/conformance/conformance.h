// The parallel conformance harness: every family of parallel operations that
// a script reaches runs once with every processor and once with _cpu = 1, in
// a console process each; the printed results are compared by the family's
// kind of agreement, and the run with every processor must have handed work
// to the scheduler (the grain is told to post every split it meets, so that
// this holds whatever the machine's load).
#pragma once
#include <map>
#include <string>
#include <vector>

enum class t_agree {
  exact,     // exact data: the same text
  ordered,   // floating data summed in one fixed order: the same text
  rounding,  // floating data summed in another order: numbers within rounding
  inclusion, // simultaneous roots: lines "re im radius", each disc meeting one of the other run's
};

// One family: setup is run first (its output is not compared), work is the
// statement that takes the parallel path, show prints what is compared; the
// output of work is compared as well.
struct t_row {
  const char* name;
  t_agree agree;
  const char* setup;
  const char* work;
  const char* show;
};
extern const std::vector<t_row> g_conformance_rows;
// Run before each row's setup: the settings every row starts from.
extern const char* const g_conformance_reset;

// What one phase of one row printed, the work it posted and its error state.
struct t_phase {
  std::string text;
  long posted = -1;
  int error = 0;
};
// phases by "row phase", as the runner wrote them
typedef std::map<std::string, t_phase> t_runlog;
t_runlog conformance_parse(const std::string& log);

// Whether b agrees with a by the kind; why says where not.
bool conformance_agree(t_agree kind, const std::string& a, const std::string& b, std::string& why);
