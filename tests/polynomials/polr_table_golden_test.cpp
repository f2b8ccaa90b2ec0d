// The golden dump of the numeric polynomial records after start-up: for each
// record, every cell that holds something other than the same cell of a
// record no kind registers, named by its slot and its columns. A change to
// what the registrations write shows here cell by cell. The dump's first line
// names the kinds of the table of kinds it was written with: a kind added since
// adds its own records and cells, which the comparison leaves out. After a
// deliberate change, run the test with ZELK_REGEN_GOLDEN=1 to write the new
// dump over the file. Run in a child: start-up is once per process.
#include <gtest/gtest.h>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "coef/coefvtable.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"
#include "test_folders.h"

namespace {

// One member of the record as the header declares it: its name, the sizes
// of its array dimensions, its place and the size of one cell. Cells held row
// by row (t_coef_cellrows) have two dimensions and are read through the rows.
struct t_field {
  std::string name;
  std::vector<int> dims;
  std::vector<bool> bykind;  // whether a dimension is indexed by kind
  size_t offset = 0, size = 0;
  bool rows = false;
};

std::string source(const char* rel) { return std::string(test_source_dir()) + "/" + rel; }

// The members of t_coef_vtable read from its declaration; "" when a member
// is not understood (the dump then names it instead of guessing).
std::string fields_of_table(std::vector<t_field>& out) {
  std::ifstream in(source("kernel/coef/coefvtable.h"));
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  const size_t begin = text.find("struct alignas(4096) t_coef_vtable {");
  const size_t end = text.find("\n};", begin);
  if (begin == std::string::npos || end == std::string::npos) return "no declaration of t_coef_vtable";
  std::string body;
  std::istringstream lines(text.substr(begin, end - begin));
  std::string line;
  std::getline(lines, line);  // the struct's own line
  while (std::getline(lines, line)) body += line.substr(0, line.find("//")) + " ";
  const std::regex funcptr(R"(\(\*\s*(\w+)((?:\[\w+\])*)\s*\))");
  const std::regex plain(R"(^\s*(const char\s*\*|signed char|int32_t|t_cretab_adr)\s*(\w+)((?:\[\w+\])*)\s*$)");
  const std::regex dim(R"(\[(\w+)\])");
  const std::regex rows(R"(^\s*t_coef_cellrows<\w+>\s*(\w+)\s*$)");
  size_t at = 0;
  std::istringstream decls(body);
  std::string d;
  while (std::getline(decls, d, ';')) {
    if (d.find_first_not_of(" \t") == std::string::npos) continue;
    std::smatch m;
    t_field f;
    std::string dims;
    if (std::regex_search(d, m, rows)) {
      f.name = m[1];
      f.size = sizeof(void*);
      f.rows = true;
      dims = "[ZLK_COEF_NKIND][ZLK_COEF_NKIND]";
    } else if (std::regex_search(d, m, funcptr)) {
      f.name = m[1];
      dims = m[2];
      f.size = sizeof(void*);
    } else if (std::regex_search(d, m, plain)) {
      f.name = m[2];
      dims = m[3];
      const std::string type = m[1];
      f.size = type == "signed char" ? 1 : type == "int32_t" ? 4 : sizeof(void*);
    } else {
      return "member not understood: " + d;
    }
    for (auto i = std::sregex_iterator(dims.begin(), dims.end(), dim); i != std::sregex_iterator(); ++i) {
      const std::string n = (*i)[1];
      f.dims.push_back(n == "ZLK_COEF_NKIND" ? ZLK_COEF_NKIND : std::atoi(n.c_str()));
      f.bykind.push_back(n == "ZLK_COEF_NKIND");
      if (f.dims.back() <= 0) return "dimension not understood: " + n;
    }
    at = (at + f.size - 1) / f.size * f.size;
    f.offset = at;
    size_t cells = 1;
    for (int n : f.dims) cells *= (size_t)n;
    at += (f.rows ? (size_t)ZLK_COEF_NKIND : cells) * f.size;  // rows: a pointer to each
    out.push_back(f);
  }
  // the places computed agree with the compiler's
  auto place = [&](const char* name) -> size_t {
    for (auto& f : out)
      if (f.name == name) return f.offset;
    return (size_t)-1;
  };
  if (place("name") != offsetof(t_coef_vtable, name) || place("add") != offsetof(t_coef_vtable, add) ||
      place("cmpeq") != offsetof(t_coef_vtable, cmpeq) || place("fmaccnotr") != offsetof(t_coef_vtable, fmaccnotr) ||
      place("fmacctrmon") != offsetof(t_coef_vtable, fmacctrmon) ||
      place("Hcoef_cretab_adr32") != offsetof(t_coef_vtable, Hcoef_cretab_adr32) || at > sizeof(t_coef_vtable))
    return "the places read from the header are not the compiler's";
  return "";
}

// The record no kind registers: the highest number of a file no row holds.
int unregistered() {
  int k = 63;
  while (coefkind_row(k)) --k;
  return k;
}

// Every cell of record k that differs from the unregistered record, one line
// each; a cell indexed by a kind of the table not among known is left out.
void dump_record(std::ostream& os, int k, const std::vector<t_field>& fields, const std::set<int>& known) {
  const char* rec = reinterpret_cast<const char*>(&g_zlk_coef_vtable[k]);
  const char* none = reinterpret_cast<const char*>(&g_zlk_coef_vtable[unregistered()]);
  os << "record " << k << " " << g_zlk_coef_vtable[k].name << "\n";
  for (const t_field& f : fields) {
    if (f.name == "name") continue;
    size_t cells = 1;
    for (int n : f.dims) cells *= (size_t)n;
    for (size_t i = 0; i < cells; ++i) {
      const size_t off = f.offset + i * f.size;
      const char* mine = rec + off;
      const char* other = none + off;
      if (f.rows) {
        // the row of the second index, then the cell of the last one
        const size_t b = i / ZLK_COEF_NKIND, d = i % ZLK_COEF_NKIND;
        mine = reinterpret_cast<const char* const*>(rec + f.offset)[b] + d * f.size;
        other = reinterpret_cast<const char* const*>(none + f.offset)[b] + d * f.size;
      }
      if (std::memcmp(mine, other, f.size) == 0) continue;
      size_t rest = i;
      std::vector<size_t> index(f.dims.size());
      bool shown = true;
      for (size_t j = f.dims.size(); j-- > 0;) {
        index[j] = rest % (size_t)f.dims[j];
        rest /= (size_t)f.dims[j];
        if (f.bykind[j] && coefkind_row((int)index[j]) && !known.count((int)index[j])) shown = false;
      }
      if (!shown) continue;
      os << "  " << f.name;
      for (size_t j : index) os << "[" << j << "]";
      if (f.size < sizeof(void*)) {
        long v = f.size == 1 ? (long)*(const signed char*)(rec + off) : (long)*(const int32_t*)(rec + off);
        os << " = " << v;
      }
      os << "\n";
    }
  }
}

void check(const char* home) {
  setenv("HOME", home, 1);
  unsetenv("XDG_DATA_HOME");
  if (!zelk_init(1, 0)) exit(2);
  std::vector<t_field> fields;
  const std::string why = fields_of_table(fields);
  if (!why.empty()) {
    fprintf(stderr, "%s\n", why.c_str());
    exit(3);
  }
  const std::string path = source("tests/polynomials/polr_table.golden");
  const bool regen = getenv("ZELK_REGEN_GOLDEN") != nullptr;
  // the kinds the golden dump was written with, or every kind of the table
  std::set<int> known;
  std::stringstream want;
  if (regen) {
    for (const t_coefkind_row& r : zlk_coefkind_rows) known.insert(r.kind);
  } else {
    std::ifstream in(path);
    want << in.rdbuf();
    std::string head;
    std::getline(want, head);
    std::istringstream kinds(head);
    std::string word;
    kinds >> word;
    if (word != "kinds") {
      fprintf(stderr, "%s: the first line names no kinds\n", path.c_str());
      exit(5);
    }
    for (int k; kinds >> k;) known.insert(k);
    const std::string all = want.str();
    want.str(all.size() > head.size() ? all.substr(head.size() + 1) : "");
  }
  std::ostringstream dump;
  for (const t_coefkind_row& r : zlk_coefkind_rows)
    if (r.family == t_coefkind_family::numpoly && known.count(r.kind)) dump_record(dump, r.kind, fields, known);
  if (regen) {
    std::ofstream out(path);
    out << "kinds";
    for (int k : known) out << " " << k;
    out << "\n" << dump.str();
    exit(out.good() ? 0 : 4);
  }
  if (want.str() == dump.str()) exit(0);
  // the first lines that differ, with the record they belong to
  std::istringstream a(want.str()), b(dump.str());
  std::string la, lb, record;
  for (int line = 2, shown = 0; shown < 10; ++line) {  // after the kinds' line
    const bool ga = (bool)std::getline(a, la), gb = (bool)std::getline(b, lb);
    if (!ga && !gb) break;
    if (!gb) lb = "(end)";
    if (!ga) la = "(end)";
    if (lb.rfind("record", 0) == 0) record = lb;
    if (la != lb) {
      fprintf(stderr, "line %d (%s): golden '%s', table '%s'\n", line, record.c_str(), la.c_str(), lb.c_str());
      ++shown;
    }
  }
  fprintf(stderr, "after a deliberate change: ZELK_REGEN_GOLDEN=1 zelk_unit --gtest_filter=PolrTableGolden*\n");
  exit(1);
}

TEST(PolrTableGoldenDeathTest, RecordsAfterStartup) { expect_child_passes(check); }

}  // namespace
