// Every include under kernel/ that reaches a kernel file, in either form and by
// any path, must point down the layer order written in kernel/layers.txt (or
// stay inside its own folder), and so must every function or variable an object
// file of the kernel library names and another defines; apart from the listed
// exceptions, and an exception that no longer matches fails as well. An include
// the check cannot read (a macro) or one that leaves kernel/ fails too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_folders.h"

namespace fs = std::filesystem;

namespace {

struct t_layers {
  std::vector<std::string> order;                       // bottom first
  std::set<std::pair<std::string, std::string>> except;  // (file, header)
  // (source file, symbol as nm -C prints it; a final '*' matches any rest)
  std::set<std::pair<std::string, std::string>> symbols;
  std::vector<std::string> problems;  // malformed lines
};

t_layers read_layers(std::istream& in) {
  t_layers l;
  std::string line;
  enum { ORDER, INCLUDES, SYMBOLS } section = ORDER;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty() || line[0] == '#') continue;
    if (line == "exceptions:" || line == "symbols:") {
      section = line == "symbols:" ? SYMBOLS : INCLUDES;
      continue;
    }
    std::istringstream words(line);
    std::string a, b, extra;
    words >> a >> b >> extra;
    if (section == ORDER && b.empty())
      l.order.push_back(a);
    else if (section == INCLUDES && !b.empty() && extra.empty())
      l.except.insert({a, b});
    else if (section == SYMBOLS && !b.empty())
      // A demangled name holds blanks: the symbol is the rest of the line.
      l.symbols.insert({a, line.substr(line.find_first_not_of(" \t", a.size()))});
    else
      l.problems.push_back("layers.txt:" + std::to_string(n) + ": " + line);
  }
  return l;
}

t_layers read_layers(const fs::path& file) {
  std::ifstream in(file);
  return read_layers(in);
}

// The layer of a path relative to kernel/: the longest listed folder it lies in.
int layer_of(const std::vector<std::string>& order, const std::string& rel) {
  int best = -1;
  size_t len = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    const std::string& d = order[i];
    if (rel.size() > d.size() && rel.compare(0, d.size(), d) == 0 && rel[d.size()] == '/' && d.size() > len) {
      best = (int)i;
      len = d.size();
    }
  }
  return best;
}

struct t_include {
  std::string file;  // relative to the folder read (kernel/)
  int line;
  std::string header;
  bool angle = false;  // <header> rather than "header"
  bool macro = false;  // #include MACRO: header is the macro's text
};

// The header an include line names, in either form, or "" for any other line.
std::string included_header(const std::string& text, bool* angle = nullptr) {
  size_t p = text.find_first_not_of(" \t");
  if (p == std::string::npos || text[p] != '#') return "";
  p = text.find_first_not_of(" \t", p + 1);
  if (p == std::string::npos || text.compare(p, 7, "include") != 0) return "";
  p = text.find_first_not_of(" \t", p + 7);
  if (p == std::string::npos || (text[p] != '"' && text[p] != '<')) return "";
  const char close = text[p] == '<' ? '>' : '"';
  const size_t end = text.find(close, p + 1);
  if (end == std::string::npos) return "";
  if (angle) *angle = close == '>';
  return text.substr(p + 1, end - p - 1);
}

// The text after "#include" when it is neither a quoted nor an angle name (a
// macro the preprocessor expands, which no reading of the text can follow), or
// "" for any other line.
std::string include_macro(const std::string& text) {
  size_t p = text.find_first_not_of(" \t");
  if (p == std::string::npos || text[p] != '#') return "";
  p = text.find_first_not_of(" \t", p + 1);
  if (p == std::string::npos || text.compare(p, 7, "include") != 0) return "";
  const size_t q = p + 7;
  if (q < text.size() && (std::isalnum((unsigned char)text[q]) || text[q] == '_')) return "";  // include_next
  p = text.find_first_not_of(" \t", q);
  if (p == std::string::npos || text[p] == '"' || text[p] == '<' || text.compare(p, 2, "//") == 0) return "";
  const size_t end = text.find("//", p);
  const std::string m = text.substr(p, end == std::string::npos ? std::string::npos : end - p);
  return m.substr(0, m.find_last_not_of(" \t\r") + 1);
}

// Whether a file of kernel/ is source the compiler reads: every C, C++ and
// grammar form, headers included.
bool is_source(const fs::path& p) {
  static const std::set<std::string> exts = {".h",  ".hpp", ".hh",  ".hxx", ".inc", ".inl", ".ipp",
                                             ".tcc", ".c",   ".cc",  ".cpp", ".cxx", ".y"};
  return exts.count(p.extension().string()) > 0;
}

// Every include of the sources under folder, in file and line order.
std::vector<t_include> source_includes(const fs::path& folder) {
  std::vector<t_include> all;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file() || !is_source(e.path())) continue;
    const std::string rel = fs::relative(e.path(), folder).generic_string();
    std::ifstream in(e.path());
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
      ++n;
      bool angle = false;
      const std::string h = included_header(text, &angle);
      if (!h.empty()) all.push_back({rel, n, h, angle});
      const std::string m = include_macro(text);
      if (!m.empty()) all.push_back({rel, n, m, false, true});
    }
  }
  std::sort(all.begin(), all.end(), [](const t_include& a, const t_include& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  return all;
}

// The file an include reaches, relative to kernel/, as the compiler finds it: a
// quoted name beside its includer first, then either form from kernel/ (the one
// include folder of the kernel's own sources), by any path, ".." included. ""
// when it reaches no file that way (a system header, or one the build
// generates); a path that starts with ".." when the file lies outside kernel/.
std::string resolved_include(const fs::path& kernel, const t_include& i) {
  std::vector<fs::path> tries;
  if (!i.angle) tries.push_back(fs::path(i.file).parent_path() / i.header);
  tries.push_back(fs::path(i.header));
  const fs::path root = kernel.lexically_normal();
  for (const fs::path& t : tries) {
    if (t.empty() || t.is_absolute()) continue;
    const fs::path rel = (root / t).lexically_normal().lexically_relative(root);
    if (fs::is_regular_file(root / rel)) return rel.generic_string();
  }
  return "";
}

// Every include of a kernel file that points up the order, one line each, and
// every exception that excuses none.
std::string upward_includes(const t_layers& l, const fs::path& kernel) {
  std::set<std::pair<std::string, std::string>> used;
  std::ostringstream bad;
  for (const t_include& i : source_includes(kernel)) {
    const int from = layer_of(l.order, i.file);
    if (from < 0) {
      bad << "kernel/" << i.file << " lies in no listed layer\n";
      continue;
    }
    if (i.macro) {
      bad << "kernel/" << i.file << ":" << i.line << ": #include " << i.header
          << " names its header through a macro: name it\n";
      continue;
    }
    const std::string target = resolved_include(kernel, i);
    if (target.compare(0, 3, "../") == 0) {
      bad << "kernel/" << i.file << ":" << i.line << ": " << i.header << " leaves kernel/\n";
      continue;
    }
    if (target.empty()) {
      // A quoted name with a folder means a file of kernel/; a bare one may be
      // generated in the build tree.
      if (!i.angle && i.header.find('/') != std::string::npos)
        bad << "kernel/" << i.file << ":" << i.line << ": " << i.header << " is no file of kernel/\n";
      continue;
    }
    const int to = layer_of(l.order, target);
    if (to < 0) {
      bad << "kernel/" << i.file << ":" << i.line << ": " << target << " lies in no listed layer\n";
      continue;
    }
    if (to <= from) continue;
    if (l.except.count({i.file, target})) {
      used.insert({i.file, target});
      continue;
    }
    bad << "kernel/" << i.file << ":" << i.line << ": " << l.order[from] << " includes " << target
        << " of the higher layer " << l.order[to] << "\n";
  }
  for (const auto& e : l.except)
    if (!used.count(e)) bad << "layers.txt: exception " << e.first << " " << e.second << " matches no upward include\n";
  return bad.str();
}

// A layer in rooms (its subfolders, algebra/gcd/ and the like) shows the rest
// of the repository one header a room, named after the room
// (algebra/gcd/gcd.h): every include outside the layer's own folders that
// reaches a file of a room must name that header. The own folders are the
// layer's (whose files reach any room's headers) and those of its rooms' unit
// tests; the algebra's benches, which check and time its pieces one by one, are
// its own too, while the numeric benches go through the doors. The stand-ins a
// test build finds first on its include path (tests/language/fuzz/stub/) are
// their layers' own too. The folders read are those of the repository's
// sources; the include folders are the includer's own (for a quoted name), then
// tests/ for a test, then kernel/.
struct t_roomlayer {
  std::string layer;             // below kernel/
  std::vector<std::string> own;  // below the root: folders that may reach inside
};
const std::vector<t_roomlayer> kRoomLayers = {
    {"algebra", {"kernel/algebra", "tests/algebra", "bench"}},
    {"blocks", {"kernel/blocks", "tests/blocks"}},
    {"numbers", {"kernel/numbers", "tests/numbers"}},
    {"numeric", {"kernel/numeric", "tests/numeric"}},
    {"runtime", {"kernel/runtime", "tests/runtime", "tests/language/fuzz/stub"}},
    {"series", {"kernel/series", "tests/series"}},
};

std::string room_includes(const fs::path& root, const std::vector<t_roomlayer>& layers = kRoomLayers) {
  std::ostringstream bad;
  const fs::path kernel = (root / "kernel").lexically_normal();
  auto below = [](const fs::path& p, const std::string& dir) {
    return p.generic_string().compare(0, dir.size() + 1, dir + "/") == 0;
  };
  std::vector<std::string> files;
  for (const char* top : {"kernel", "console", "desk", "mpi", "extensions", "bench", "tests"}) {
    if (!fs::is_directory(root / top)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root / top)) {
      if (!e.is_regular_file() || !is_source(e.path())) continue;
      files.push_back(fs::relative(e.path(), root).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) {
    std::ifstream in(root / f);
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
      ++n;
      bool angle = false;
      const std::string h = included_header(text, &angle);
      if (h.empty()) continue;
      std::vector<fs::path> tries;
      if (!angle) tries.push_back(root / fs::path(f).parent_path() / h);
      if (below(fs::path(f), "tests")) tries.push_back(root / "tests" / h);
      tries.push_back(kernel / h);
      fs::path target;
      for (const fs::path& t : tries)
        if (fs::is_regular_file(t)) {
          target = t.lexically_normal();
          break;
        }
      if (target.empty()) continue;
      for (const t_roomlayer& l : layers) {
        if (std::any_of(l.own.begin(), l.own.end(), [&](const std::string& d) { return below(fs::path(f), d); }))
          continue;
        const fs::path inside = target.lexically_relative(kernel / l.layer);
        if (inside.empty() || *inside.begin() == "..") continue;
        auto part = inside.begin();
        const std::string room = part->string();
        if (++part == inside.end()) continue;  // a file of the layer's own folder
        if (inside.generic_string() == room + "/" + room + ".h") continue;
        bad << f << ":" << n << ": " << h << " reaches kernel/" << l.layer << "/" << inside.generic_string()
            << ": outside the " << l.layer << " include only " << l.layer << "/" << room << "/" << room << ".h\n";
      }
    }
  }
  return bad.str();
}

// The programs outside the kernel reach it through its embedding header alone.
// Every include of a source of those folders (under root) that reaches a file
// of root/kernel/, beside its includer or from kernel/ (the include folder the
// programs are given), by any path, names its file and line unless it is the
// embedding header; so does an include through a macro.
std::string embedding_includes(const fs::path& root, const std::vector<std::string>& programs) {
  const fs::path kernel = (root / "kernel").lexically_normal();
  const fs::path embedding = kernel / "startup" / "zelk.h";
  std::vector<std::pair<std::string, std::string>> bad;  // (file:line, complaint)
  for (const std::string& program : programs) {
    const fs::path folder = root / program;
    for (const t_include& i : source_includes(folder)) {
      const std::string where = program + "/" + i.file + ":" + std::to_string(i.line);
      if (i.macro) {
        bad.push_back({where, "#include " + i.header + " names its header through a macro: name it"});
        continue;
      }
      std::vector<fs::path> tries;
      if (!i.angle) tries.push_back((folder / i.file).parent_path() / i.header);
      tries.push_back(kernel / i.header);
      for (const fs::path& t : tries) {
        if (fs::path(i.header).is_absolute() || !fs::is_regular_file(t)) continue;
        const fs::path target = t.lexically_normal();
        const fs::path inside = target.lexically_relative(kernel);
        if (!inside.empty() && inside.begin()->string() != ".." && target != embedding)
          bad.push_back({where, "includes kernel/" + inside.generic_string() + ": a program outside the kernel "
                                "includes startup/zelk.h alone"});
        break;
      }
    }
  }
  std::sort(bad.begin(), bad.end());
  std::ostringstream out;
  for (const auto& b : bad) out << b.first << ": " << b.second << "\n";
  return out.str();
}

const fs::path kKernel = fs::path(test_source_dir()) / "kernel";
// The global symbols of one object file of the kernel library, as nm -C names
// them.
struct t_linkobj {
  std::string file;                 // its source, relative to kernel/
  std::set<std::string> undefined;  // named here, defined elsewhere
  std::set<std::string> strong;
  std::set<std::string> weak;  // templates, inline functions, stand-ins
};

bool symbol_excepted(const std::string& pattern, const std::string& symbol) {
  if (!pattern.empty() && pattern.back() == '*')
    return symbol.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  return pattern == symbol;
}

// Every symbol an object names that only a higher layer defines, one line each,
// and every exception that excuses none. A name defined both weakly and strongly
// counts where the strong definition lies; a name only ever weak, at its lowest
// definition.
std::string upward_links(const t_layers& l, const std::vector<t_linkobj>& objs) {
  struct t_def {
    int layer;
    const std::string* file;
  };
  std::map<std::string, t_def> strong, weak;
  auto keep_lowest = [](std::map<std::string, t_def>& m, const std::string& s, t_def d) {
    auto it = m.find(s);
    if (it == m.end() || d.layer < it->second.layer) m[s] = d;
  };
  std::ostringstream bad;
  for (const t_linkobj& o : objs) {
    const int layer = layer_of(l.order, o.file);
    if (layer < 0) {
      bad << "kernel/" << o.file << " lies in no listed layer\n";
      continue;
    }
    for (const std::string& s : o.strong) keep_lowest(strong, s, {layer, &o.file});
    for (const std::string& s : o.weak) keep_lowest(weak, s, {layer, &o.file});
  }
  std::set<std::pair<std::string, std::string>> used;
  for (const t_linkobj& o : objs) {
    const int from = layer_of(l.order, o.file);
    if (from < 0) continue;
    for (const std::string& s : o.undefined) {
      auto it = strong.find(s);
      if (it == strong.end()) it = weak.find(s);
      if (it == weak.end() || it->second.layer <= from) continue;
      bool excepted = false;
      for (const auto& e : l.symbols)
        if (e.first == o.file && symbol_excepted(e.second, s)) {
          used.insert(e);
          excepted = true;
        }
      if (!excepted)
        bad << "kernel/" << o.file << " names " << s << " of the higher layer " << l.order[it->second.layer]
            << ", defined in kernel/" << *it->second.file << "\n";
    }
  }
  for (const auto& e : l.symbols)
    if (!used.count(e)) bad << "layers.txt: symbol exception " << e.first << " " << e.second << " matches no upward name\n";
  return bad.str();
}

// The source an object file of the library was compiled from, relative to
// kernel/. A generated source (the parser) sits in the build folder: it takes
// the place of the grammar it is made from.
std::string object_source(const std::string& object, const fs::path& kernel) {
  const std::string dir = "zelkcore.dir/";
  const size_t at = object.rfind(dir);
  std::string rel = at == std::string::npos ? object : object.substr(at + dir.size());
  if (rel.size() > 2 && rel.compare(rel.size() - 2, 2, ".o") == 0) rel.resize(rel.size() - 2);
  if (rel.compare(0, 2, "./") == 0) rel.erase(0, 2);
  if (rel.find('/') != std::string::npos) return rel;
  const std::string stem = rel.substr(0, rel.find('.'));
  for (const auto& e : fs::recursive_directory_iterator(kernel))
    if (e.path().extension() == ".y" && e.path().stem() == stem) return fs::relative(e.path(), kernel).generic_string();
  return rel;
}

// The objects of the kernel library, as CMake lists them (stale files of the
// build folder are not among them), read through one run of nm.
const std::vector<t_linkobj>& kernel_objects() {
  static const std::vector<t_linkobj> objs = [] {
    std::vector<t_linkobj> v;
    std::ifstream list(fs::path(test_build_dir()) / "tests" / "zelkcore_objects.txt");
    std::string cmd = "nm -C -A", path;
    std::map<std::string, size_t> index;
    while (std::getline(list, path)) {
      if (path.empty()) continue;
      index[path] = v.size();
      v.push_back({object_source(path, kKernel), {}, {}, {}});
      cmd += " '" + path + "'";
    }
    FILE* nm = popen(cmd.c_str(), "r");
    if (!nm) return v;
    char buf[8192];
    // "object.o:<value, 16 columns> <type> <name>"
    while (fgets(buf, sizeof buf, nm)) {
      std::string line(buf);
      if (!line.empty() && line.back() == '\n') line.pop_back();
      const size_t colon = line.find(".o:");
      if (colon == std::string::npos) continue;
      auto it = index.find(line.substr(0, colon + 2));
      const std::string rest = line.substr(colon + 3);
      if (it == index.end() || rest.size() < 20) continue;
      t_linkobj& o = v[it->second];
      const char type = rest[17];
      const std::string name = rest.substr(19);
      if (type == 'U' || type == 'w')
        o.undefined.insert(name);
      else if (type == 'W' || type == 'V' || type == 'v' || type == 'u')
        o.weak.insert(name);
      else if (std::isupper((unsigned char)type))
        o.strong.insert(name);
    }
    pclose(nm);
    return v;
  }();
  return objs;
}

}  // namespace

TEST(Layers, ListIsWellFormed) {
  t_layers l = read_layers(kKernel / "layers.txt");
  EXPECT_TRUE(l.problems.empty()) << l.problems.front();
  ASSERT_FALSE(l.order.empty());
  std::set<std::string> seen;
  for (const std::string& d : l.order) {
    EXPECT_TRUE(seen.insert(d).second) << d << " is listed twice";
    EXPECT_TRUE(fs::is_directory(kKernel / d)) << d << " is not a folder of kernel/";
  }
}

TEST(Layers, IncludesPointDownTheOrder) {
  EXPECT_EQ(upward_includes(read_layers(kKernel / "layers.txt"), kKernel), "");
}

TEST(Layers, ProgramsIncludeOnlyTheEmbeddingHeader) {
  EXPECT_EQ(embedding_includes(fs::path(test_source_dir()), {"console", "desk", "mpi"}), "");
}

// The composition root names the layers by their start-up headers only: what
// a layer holds is reached through what its start-up function registers.
TEST(Layers, CompositionRootIncludesOnlyStartupHeaders) {
  std::ifstream in(fs::path(test_source_dir()) / "kernel" / "startup" / "zlk_startup.cpp");
  ASSERT_TRUE(in) << "kernel/startup/zlk_startup.cpp";
  std::string line, wrong;
  int layers = 0;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.rfind("#include", 0) != 0) continue;
    const size_t a = line.find('"'), b = line.rfind('"');
    const std::string header = a == std::string::npos || b <= a ? line : line.substr(a + 1, b - a - 1);
    const bool own = header == "startup/zlk_startup.h" || header == "startup/zlk_session.h";
    const bool startup = header.size() > 10 && header.compare(header.size() - 10, 10, "_startup.h") == 0;
    if (startup && !own) ++layers;
    if (!own && !startup) wrong += std::to_string(n) + ": " + line + "\n";
  }
  EXPECT_EQ(wrong, "");
  EXPECT_GE(layers, 10);
}

// A program's own headers, system headers and the embedding header by either
// path pass; a kernel header in either form, through "..", from a subfolder,
// or a macro fails.
TEST(Layers, FixtureProgramIncludesFail) {
  const fs::path fixture = fs::path(test_source_dir()) / "tests" / "embedding_fixture";
  EXPECT_EQ(embedding_includes(fixture, {"desk", "mpi"}),
            "desk/bad.cpp:2: includes kernel/runtime/cctx.h: a program outside the kernel includes "
            "startup/zelk.h alone\n"
            "desk/bad.cpp:3: includes kernel/runtime/cctx.h: a program outside the kernel includes "
            "startup/zelk.h alone\n"
            "desk/bad.cpp:4: includes kernel/runtime/cctx.h: a program outside the kernel includes "
            "startup/zelk.h alone\n"
            "desk/bad.cpp:5: #include PROGRAM_HEADER names its header through a macro: name it\n"
            "desk/sub/deep.h:2: includes kernel/runtime/cctx.h: a program outside the kernel includes "
            "startup/zelk.h alone\n"
            "mpi/host.h:3: includes kernel/parallel/comm.h: a program outside the kernel includes "
            "startup/zelk.h alone\n");
}

// A small tree holding every form an upward include can take, among includes
// that are fine: an angle include of a kernel header (which may hold inline code
// that leaves no name for the link check) must fail like a quoted one, a header
// of any extension and a path through ".." are read, and a macro is refused.
TEST(Layers, FixtureUpwardIncludesFail) {
  const fs::path fixture = fs::path(test_source_dir()) / "tests" / "layers_fixture";
  EXPECT_EQ(upward_includes(read_layers(fixture / "layers.txt"), fixture),
            "kernel/low/angle.cpp:3: low includes high/inline.h of the higher layer high\n"
            "kernel/low/dotdot.cpp:2: low includes high/inline.h of the higher layer high\n"
            "kernel/low/dotdot.cpp:3: low includes high/inline.h of the higher layer high\n"
            "kernel/low/dotdot.cpp:4: ../../layers_test.cpp leaves kernel/\n"
            "kernel/low/dotdot.cpp:5: ../layers_test.cpp leaves kernel/\n"
            "kernel/low/header.hpp:3: low includes high/inline.h of the higher layer high\n"
            "kernel/low/macro.cpp:3: #include FIXTURE_HEADER names its header through a macro: name it\n"
            "kernel/low/quoted.cpp:2: low includes high/inline.h of the higher layer high\n"
            "kernel/low/quoted.cpp:3: low includes high/inline.h of the higher layer high\n"
            "kernel/low/quoted.cpp:5: low/gone.h is no file of kernel/\n"
            "layers.txt: exception low/quoted.cpp high/unused.h matches no upward include\n");
}

TEST(Layers, RoomsAreReachedThroughOneHeader) {
  EXPECT_EQ(room_includes(test_source_dir()), "");
}

// A small tree with every form an include of a room's inside can take from
// outside its layer, beside the includes that are fine: the room's own header,
// the layer's files, the layer's unit tests and a test helper that only shares
// a room's path. The algebra's files are outside the numeric layer, and a bench
// may reach inside the algebra's rooms but not inside the numeric ones.
TEST(Layers, FixtureRoomIncludesFail) {
  EXPECT_EQ(room_includes(fs::path(test_source_dir()) / "tests" / "rooms_fixture"),
            "bench/driver.cpp:4: numeric/room/inner.h reaches kernel/numeric/room/inner.h: outside the "
            "numeric include only numeric/room/room.h\n"
            "kernel/algebra/inside.cpp:6: numeric/room/inner.h reaches kernel/numeric/room/inner.h: outside the "
            "numeric include only numeric/room/room.h\n"
            "kernel/outside/user.cpp:3: algebra/room/inner.h reaches kernel/algebra/room/inner.h: outside the "
            "algebra include only algebra/room/room.h\n"
            "kernel/outside/user.cpp:4: algebra/room/inner.h reaches kernel/algebra/room/inner.h: outside the "
            "algebra include only algebra/room/room.h\n"
            "kernel/outside/user.cpp:5: ../algebra/room/deeper/deep.h reaches kernel/algebra/room/deeper/deep.h: "
            "outside the algebra include only algebra/room/room.h\n"
            "tests/outside/user_check.cpp:3: algebra/room/inner.h reaches kernel/algebra/room/inner.h: outside the "
            "algebra include only algebra/room/room.h\n");
}

// The check itself: which lines count as includes, and the longest-prefix rule
// for nested layers.
TEST(Layers, IncludedHeaderReadsOnlyIncludeLines) {
  const struct {
    const char* line;
    const char* header;
    bool angle;
  } cases[] = {
      {"#include \"runtime/cctx.h\"", "runtime/cctx.h", false},
      {"  #  include   \"a/b.h\"  // why", "a/b.h", false},
      {"#include <series/products/polpmultrmon.h>", "series/products/polpmultrmon.h", true},
      {"#\tinclude\t<vector>", "vector", true},
      {"// #include \"a/b.h\"", "", false},
      {"#define include \"a/b.h\"", "", false},
      {"#include \"unterminated", "", false},
      {"#include <unterminated", "", false},
  };
  for (const auto& c : cases) {
    bool angle = !c.angle;
    EXPECT_EQ(included_header(c.line, &angle), c.header) << c.line;
    if (*c.header) {
      EXPECT_EQ(angle, c.angle) << c.line;
    }
  }
  const struct {
    const char* line;
    const char* macro;
  } macros[] = {
      {"#include ZLK_HEADER", "ZLK_HEADER"},
      {" # include  ZLK_PATH(x)  // why", "ZLK_PATH(x)"},
      {"#include \"a/b.h\"", ""},
      {"#include <vector>", ""},
      {"#include_next <vector>", ""},
      {"#include // nothing", ""},
      {"#define ZLK_HEADER \"a/b.h\"", ""},
  };
  for (const auto& c : macros) EXPECT_EQ(include_macro(c.line), c.macro) << c.line;
}

TEST(Layers, LayerOfTakesTheLongestListedFolder) {
  const std::vector<std::string> order = {"runtime", "language", "language/interp", "output"};
  EXPECT_EQ(layer_of(order, "runtime/errors/zlk_error.h"), 0);
  EXPECT_EQ(layer_of(order, "language/keywords.h"), 1);
  EXPECT_EQ(layer_of(order, "language/interp/tree_run.h"), 2);
  EXPECT_EQ(layer_of(order, "languagex/a.h"), -1);
  EXPECT_EQ(layer_of(order, "output"), -1);
  EXPECT_EQ(layer_of(order, "series/values/serie.h"), -1);
}

TEST(Layers, SymbolExceptionsKeepTheWholeName) {
  std::istringstream text(
      "runtime\ncoef\n\nexceptions:\n# why\ncoef/a.cpp runtime/b.h\n"
      "symbols:\n# why\ncoef/c.cpp f(t_cctx*, coef const*)\ncoef/c.cpp g*\n");
  t_layers l = read_layers(text);
  EXPECT_TRUE(l.problems.empty());
  EXPECT_EQ(l.order, (std::vector<std::string>{"runtime", "coef"}));
  EXPECT_EQ(l.except.size(), 1u);
  const std::set<std::pair<std::string, std::string>> want = {{"coef/c.cpp", "f(t_cctx*, coef const*)"},
                                                              {"coef/c.cpp", "g*"}};
  EXPECT_EQ(l.symbols, want);
  std::istringstream lone("runtime\nsymbols:\ncoef/c.cpp\n");
  EXPECT_EQ(read_layers(lone).problems.size(), 1u);
}

TEST(LinkLayers, NamesPointDownTheOrder) {
  const std::vector<t_linkobj>& objs = kernel_objects();
  ASSERT_FALSE(objs.empty()) << "no object list in the build folder";
  EXPECT_EQ(upward_links(read_layers(kKernel / "layers.txt"), objs), "");
}

// The real objects against the order turned upside down: what nm read must
// show the lower layers' names that the runtime defines.
TEST(LinkLayers, UpsideDownOrderFails) {
  t_layers l = read_layers(kKernel / "layers.txt");
  std::reverse(l.order.begin(), l.order.end());
  l.symbols.clear();
  const std::string bad = upward_links(l, kernel_objects());
  EXPECT_NE(bad.find("kernel/series/scriptops/serie.cpp names "), std::string::npos) << bad.substr(0, 2000);
  EXPECT_NE(bad.find(" of the higher layer runtime, defined in kernel/runtime/"), std::string::npos);
}

TEST(LinkLayers, FindsUpwardNamesOnly) {
  t_layers l;
  l.order = {"runtime", "coef", "series"};
  const std::vector<t_linkobj> objs = {
      {"runtime/a.cpp", {"up", "both", "weakonly"}, {"low"}, {}},
      {"coef/b.cpp", {"low", "excused", "prefixed(int)"}, {"both"}, {"weakonly"}},
      {"series/c.cpp", {}, {"up", "excused", "prefixed(int)"}, {"both", "weakonly"}},
  };
  // "both" counts in coef, where it is strong; "weakonly" at its lowest, coef.
  const std::string all = upward_links(l, objs);
  EXPECT_EQ(all,
            "kernel/runtime/a.cpp names both of the higher layer coef, defined in kernel/coef/b.cpp\n"
            "kernel/runtime/a.cpp names up of the higher layer series, defined in kernel/series/c.cpp\n"
            "kernel/runtime/a.cpp names weakonly of the higher layer coef, defined in kernel/coef/b.cpp\n"
            "kernel/coef/b.cpp names excused of the higher layer series, defined in kernel/series/c.cpp\n"
            "kernel/coef/b.cpp names prefixed(int) of the higher layer series, defined in kernel/series/c.cpp\n");
  l.symbols = {{"coef/b.cpp", "excused"}, {"coef/b.cpp", "prefixed*"}, {"coef/b.cpp", "gone"},
               {"series/c.cpp", "up"}};
  const std::string excused = upward_links(l, objs);
  EXPECT_EQ(excused.find("coef/b.cpp names"), std::string::npos) << excused;
  EXPECT_NE(excused.find("layers.txt: symbol exception coef/b.cpp gone matches no upward name"), std::string::npos);
  EXPECT_NE(excused.find("layers.txt: symbol exception series/c.cpp up matches no upward name"), std::string::npos);
  EXPECT_NE(excused.find("kernel/runtime/a.cpp names up "), std::string::npos);
  l.order = {"runtime"};
  EXPECT_NE(upward_links(l, objs).find("kernel/coef/b.cpp lies in no listed layer"), std::string::npos);
}

// Object files name their source below the target's folder; the parser made in
// the build folder stands for its grammar.
TEST(LinkLayers, ObjectsNameTheirSource) {
  const struct {
    const char* object;
    const char* source;
  } cases[] = {
      {"/b/kernel/CMakeFiles/zelkcore.dir/./coef/arithm.cpp.o", "coef/arithm.cpp"},
      {"/b/kernel/CMakeFiles/zelkcore.dir/language/interp/tree_run.cpp.o", "language/interp/tree_run.cpp"},
      {"/b/kernel/CMakeFiles/zelkcore.dir/treegrammar.tab.cpp.o", "language/frontend/treegrammar.y"},
  };
  for (const auto& c : cases) EXPECT_EQ(object_source(c.object, kKernel), c.source) << c.object;
}

namespace {

// Every include cycle among the folders under root (each folder a node, an
// edge from A to B when a file of A includes a file of B, as the compiler
// finds it): one line for each set of folders that cycles join, naming a
// shortest cycle through its first folder, the first include of each step,
// and the set's other folders. Folders joined by a cycle are layers or rooms
// that no order of them can show.
std::string folder_cycles(const fs::path& root) {
  // from -> to -> the first include that makes the edge
  std::map<std::string, std::map<std::string, std::string>> edges;
  auto folder = [](const std::string& file) {
    const std::string dir = fs::path(file).parent_path().generic_string();
    return dir.empty() ? std::string("kernel") : "kernel/" + dir;
  };
  edges["kernel"];
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_directory()) edges["kernel/" + fs::relative(e.path(), root).generic_string()];
  for (const t_include& i : source_includes(root)) {
    if (i.macro) continue;  // the layer check refuses it
    const std::string target = resolved_include(root, i);
    if (target.empty() || target.compare(0, 3, "../") == 0) continue;
    const std::string from = folder(i.file), to = folder(target);
    if (from != to)
      edges[from].emplace(to, "kernel/" + i.file + ":" + std::to_string(i.line) + " includes " + i.header);
  }
  auto reach = [&](const std::string& start) {
    std::set<std::string> seen;
    std::vector<std::string> todo = {start};
    while (!todo.empty()) {
      const std::string v = todo.back();
      todo.pop_back();
      for (const auto& [w, why] : edges[v])
        if (seen.insert(w).second) todo.push_back(w);
    }
    return seen;
  };
  std::map<std::string, std::set<std::string>> reached;
  for (const auto& [v, out] : edges) reached[v] = reach(v);
  std::set<std::string> done;
  std::ostringstream bad;
  for (const auto& [start, out] : edges) {
    if (done.count(start) || !reached[start].count(start)) continue;
    std::set<std::string> join;  // the folders on a cycle with start
    for (const std::string& v : reached[start])
      if (reached[v].count(start)) join.insert(v);
    done.insert(join.begin(), join.end());
    // breadth first from start, inside the set, back to start
    std::map<std::string, std::string> parent;
    std::vector<std::string> layer = {start};
    while (!parent.count(start) && !layer.empty()) {
      std::vector<std::string> next;
      for (const std::string& v : layer)
        for (const auto& [w, why] : edges[v])
          if (join.count(w) && !parent.count(w)) {
            parent[w] = v;
            next.push_back(w);
          }
      layer = next;
    }
    std::vector<std::string> path = {start};
    for (std::string v = parent[start]; v != start; v = parent[v]) path.push_back(v);
    std::reverse(path.begin() + 1, path.end());
    path.push_back(start);
    std::string names = path[0], steps;
    for (size_t k = 1; k < path.size(); ++k) {
      names += " -> " + path[k];
      steps += (k > 1 ? "; " : "") + edges[path[k - 1]][path[k]];
    }
    std::string others;
    for (const std::string& v : join)
      if (std::find(path.begin(), path.end(), v) == path.end()) others += (others.empty() ? "" : ", ") + v;
    bad << names << ": an include cycle joins these folders (" << steps << ")";
    if (!others.empty()) bad << "; other cycles join " << others << " to them";
    bad << "\n";
  }
  return bad.str();
}

}  // namespace

TEST(Layers, NoIncludeCycleJoinsFolders) {
  EXPECT_EQ(folder_cycles(kKernel), "");
}

// A small tree with a cycle between a folder and its subfolder, one through
// three folders by a path beside the includer and an angle include, with a
// fourth folder on a longer cycle, and the includes that make no cycle: one
// way into a folder outside the cycles, beside the includer, a system header
// and a generated one.
TEST(Layers, FixtureIncludeCyclesAreNamed) {
  EXPECT_EQ(folder_cycles(fs::path(test_source_dir()) / "tests" / "cycles_fixture"),
            "kernel/algebra -> kernel/algebra/room -> kernel/algebra: an include cycle joins these folders "
            "(kernel/algebra/start.cpp:2 includes algebra/room/room.h; kernel/algebra/room/room.h:3 includes "
            "algebra/start.h)\n"
            "kernel/one -> kernel/two -> kernel/three -> kernel/one: an include cycle joins these folders "
            "(kernel/one/a.h:4 includes ../two/b.h; kernel/two/b.h:3 includes three/c.h; kernel/three/c.h:3 "
            "includes one/a.h); other cycles join kernel/side to them\n");
}
