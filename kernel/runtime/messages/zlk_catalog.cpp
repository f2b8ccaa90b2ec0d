// Reader of the plain-text message catalogues.
#include "runtime/messages/zlk_catalog.h"

#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

struct t_zlkcatalog {
  // Every message with its null byte, one after the other: a catalogue is a
  // few allocations, not one or two for each of its hundreds of lines.
  std::string texts;
  // sets[set][n]: where message n starts in texts; -1 for one never defined.
  std::vector<std::vector<int32_t>> sets;
};

namespace {

bool isblank_c(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

void reject(const char* path, long lineno, const char* why) {
  fprintf(stderr, "%s:%ld: %s\n", path, lineno, why);
}

// Appends [t, e) to out with its escapes replaced; false on a backslash followed
// by anything else.
bool append_unescaped(std::string& out, const char* t, const char* e) {
  for (const char* p = t; p < e; ++p) {
    if (*p != '\\') {
      // the run up to the next escape in one piece
      const void* q = memchr(p, '\\', size_t(e - p));
      const char* stop = q ? static_cast<const char*>(q) : e;
      out.append(p, size_t(stop - p));
      p = stop - 1;
      continue;
    }
    if (p + 1 >= e) return false;
    switch (*++p) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      default: return false;
    }
  }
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
  // A text replaced by a later line of the same number stays in texts, unused.
  const size_t at = cat.texts.size();
  if (at > size_t(INT32_MAX) - ZLK_CATLINE_MAX) throw std::bad_alloc();
  if (!append_unescaped(cat.texts, t, e)) {
    reject(path, lineno, "unknown escape (only \\n \\t \\v \\\\ \\\" are allowed)");
    return false;
  }
  cat.texts += '\0';
  auto& set = cat.sets[cur];
  if (v >= static_cast<long>(set.size())) set.resize(v + 1, -1);
  set[v] = static_cast<int32_t>(at);
  return true;
}

}  // namespace

zlk_nl_catd zlk_catopen(const char* path, int) {
  FILE* f = fopen(path, "r");
  if (!f) return ZLK_CATD_FAILURE;
  auto* cat = new t_zlkcatalog;
  // Room for the texts up front: they take about the file's size.
  if (fseek(f, 0, SEEK_END) == 0) {
    const long size = ftell(f);
    try {
      if (size > 0 && size < (1L << 24)) cat->texts.reserve(size_t(size));
    } catch (const std::bad_alloc&) {
    }
    rewind(f);
  }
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
  if (n < 0 || n >= static_cast<int>(s.size()) || s[n] < 0) return def;
  return cat->texts.c_str() + s[n];
}

int zlk_catclose(zlk_nl_catd cat) {
  if (cat != ZLK_CATD_FAILURE) delete cat;
  return 0;
}
