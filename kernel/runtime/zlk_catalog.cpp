// Reader of the plain-text message catalogues.
#include "runtime/zlk_catalog.h"

#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

struct t_zlkcatalog {
  // sets[set][n]: an absent optional is a message that was never defined.
  std::vector<std::vector<std::optional<std::string>>> sets;
};

namespace {

bool isblank_c(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

void reject(const char* path, long lineno, const char* why) {
  fprintf(stderr, "%s:%ld: %s\n", path, lineno, why);
}

// Replaces the escapes in place; false on a backslash followed by anything else.
bool unescape(std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (i + 1 >= s.size()) return false;
    switch (s[++i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      default: return false;
    }
  }
  s.swap(out);
  return true;
}

// Parses one line; cur is the current set (-1 before any "$set").
bool parse_line(t_zlkcatalog& cat, int& cur, const char* line, const char* path, long lineno) {
  if (strncmp(line, "$set", 4) == 0) {
    // The number starts one byte after "$set"; that byte is only a separator.
    if (line[4] == '\0' || line[4] == '\n') {
      reject(path, lineno, "\"$set\" without a set number");
      return false;
    }
    const char* p = line + 5;
    char* end;
    errno = 0;
    long long v = strtoll(p, &end, 10);
    if (end == p || errno == ERANGE || v < 0 || v >= INT32_MAX) {
      reject(path, lineno, "invalid set number");
      return false;
    }
    if (v >= static_cast<long long>(cat.sets.size())) cat.sets.resize(v + 1);
    cur = static_cast<int>(v);
    return true;
  }
  if (line[0] == '$') return true;  // comment or unsupported directive

  const char* p = line;
  while (*p && isblank_c(*p)) ++p;
  if (*p == '\0' && cur < 0) return true;  // blank line before the first set: nothing to keep

  char* end;
  errno = 0;
  long v = strtol(line, &end, 10);
  // A line holding only whitespace is message 0 with the empty text.
  if (*end != '\0' && !isblank_c(*end)) {
    reject(path, lineno, "message number not followed by a blank");
    return false;
  }
  if (errno == ERANGE || v < 0 || v >= INT32_MAX) {
    reject(path, lineno, "invalid message number");
    return false;
  }
  if (cur < 0) {
    reject(path, lineno, "message line before the first \"$set\" line");
    return false;
  }
  const char* t = end;
  while (*t && isblank_c(*t)) ++t;
  const char* e = t + strlen(t);
  while (e > t && isblank_c(e[-1])) --e;
  std::string text(t, e);
  if (!unescape(text)) {
    reject(path, lineno, "unknown escape (only \\n \\t \\v \\\\ \\\" are allowed)");
    return false;
  }
  auto& set = cat.sets[cur];
  if (v >= static_cast<long>(set.size())) set.resize(v + 1);
  set[v] = std::move(text);
  return true;
}

}  // namespace

zlk_nl_catd zlk_catopen(const char* path, int) {
  FILE* f = fopen(path, "r");
  if (!f) return ZLK_CATD_FAILURE;
  auto* cat = new t_zlkcatalog;
  int cur = -1;
  bool ok = true;
  char* buf = nullptr;
  size_t cap = 0;
  long lineno = 0;
  ssize_t n;
  while (ok && (n = getline(&buf, &cap, f)) >= 0) {
    ++lineno;
    // Whole lines are read: a longer one is refused instead of being split.
    if (n > ZLK_CATLINE_MAX) {
      char why[96];
      snprintf(why, sizeof why, "line of %zd bytes, longer than %d", n, ZLK_CATLINE_MAX);
      reject(path, lineno, why);
      ok = false;
      break;
    }
    if (strlen(buf) != static_cast<size_t>(n)) {
      reject(path, lineno, "null byte in a catalogue line");
      ok = false;
      break;
    }
    try {
      ok = parse_line(*cat, cur, buf, path, lineno);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  if (ok && ferror(f)) ok = false;
  free(buf);
  fclose(f);
  if (!ok) {
    delete cat;
    return ZLK_CATD_FAILURE;
  }
  return cat;
}

const char* zlk_catgets(zlk_nl_catd cat, int set, int n, const char* def) {
  if (cat == ZLK_CATD_FAILURE || cat == nullptr) return def;
  if (set < 0 || set >= static_cast<int>(cat->sets.size())) return def;
  const auto& s = cat->sets[set];
  if (n < 0 || n >= static_cast<int>(s.size()) || !s[n]) return def;
  return s[n]->c_str();
}

int zlk_catclose(zlk_nl_catd cat) {
  if (cat != ZLK_CATD_FAILURE) delete cat;
  return 0;
}
