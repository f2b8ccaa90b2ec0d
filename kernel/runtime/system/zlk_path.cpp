// Installation directory and bounded path texts.
#include "runtime/system/zlk_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char s_zelkdir[ZLK_PATH_BUFSIZE];
char s_sharelib[ZLK_PATH_BUFSIZE];
char s_sharelibstl[ZLK_PATH_BUFSIZE];

// Copies s cut to 520 characters.
void setbounded(char* dst, const std::string& s) {
  size_t n = s.size() < ZLK_PATH_BUFSIZE ? s.size() : ZLK_PATH_BUFSIZE - 1;
  memcpy(dst, s.data(), n);
  dst[n] = '\0';
}

// Everything before the last separator (the whole text when there is none), then "/".
std::string dirpart(const std::string& path) {
  size_t k = path.find_last_of("/\\");
  return (k == std::string::npos ? path : path.substr(0, k)) + "/";
}

// The first PATH entry holding the program, made absolute; empty when none.
std::string search_path(const char* prog) {
  const char* path = getenv("PATH");
  if (!path) return {};
  std::string all(path);
  size_t start = 0;
  for (;;) {
    size_t colon = all.find(':', start);
    std::string entry = all.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    std::string cand = entry;
    if (cand.empty() || cand.back() != '/') cand += '/';
    cand += prog;
    if (zlk_fileexists(cand.c_str())) {
      if (!zlk_IsAbsolutePath(cand.c_str())) {
        char cwd[ZLK_PATH_BUFSIZE + 1];
        zlk_pwd(cwd);
        cand = cwd + cand;
      }
      return cand;
    }
    if (colon == std::string::npos) return {};
    start = colon + 1;
  }
}

std::string running_executable() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  buf[n] = '\0';
  return buf;
}

// The program's directory. A relative path with a separator is taken from the
// working directory (that is where it was started from); a bare name was found
// through PATH, so PATH is searched and the working directory is never guessed.
std::string program_dir(const char* progpath) {
  if (progpath && *progpath) {
    if (zlk_IsAbsolutePath(progpath)) return dirpart(progpath);
    if (strpbrk(progpath, "/\\")) {
      char cwd[ZLK_PATH_BUFSIZE + 1];
      zlk_pwd(cwd);
      std::string cand = std::string(cwd) + progpath;
      if (zlk_fileexists(cand.c_str())) return dirpart(cand);
    } else {
      std::string cand = search_path(progpath);
      if (!cand.empty()) return dirpart(cand);
    }
  }
  std::string exe = running_executable();
  return exe.empty() ? std::string() : dirpart(exe);
}

}  // namespace

void zlk_findzelkdir(const char* progpath) {
  const char* env = getenv("ZELKDIR");
  std::string dir = env ? std::string(env) + "/" : program_dir(progpath);
  // A directory that does not fit is not cut into another one: it stays unknown.
  if (dir.size() >= ZLK_PATH_BUFSIZE) dir.clear();
  setbounded(s_zelkdir, dir);
  setbounded(s_sharelib, dir + "share" + "/" + "zelk" + "/" + "lib" + "/");
  setbounded(s_sharelibstl, dir + "share" + "/" + "zelk" + "/" + "libstl" + "/");
}

const char* zlk_getzelkdir() { return s_zelkdir; }
const char* zlk_getzelkdir_sharelib() { return s_sharelib; }
const char* zlk_getzelkdir_sharelibstl() { return s_sharelibstl; }

int zlk_IsAbsolutePath(const char* path) {
  if (!path || !*path) return 0;
  if (path[0] == '/' || path[0] == '\\') return 1;
  return isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

void zlk_pwd(char* buf) {
  if (!getcwd(buf, ZLK_PATH_BUFSIZE)) {
    buf[0] = '\0';
    return;
  }
  strcat(buf, "/");
}

int zlk_fileexists(const char* name) {
  struct stat st;
  return name && stat(name, &st) == 0 && !S_ISDIR(st.st_mode);
}

int zlk_strconcat(char* dest, const char* a, const char* b, size_t size) {
  if (size == 0) return 0;
  size_t la = strnlen(a, size - 1);
  memcpy(dest, a, la);
  size_t lb = strlen(b);
  size_t room = size - 1 - la;
  size_t nb = lb < room ? lb : room;
  memcpy(dest + la, b, nb);
  dest[la + nb] = '\0';
  return la + lb < size;
}

int zlk_strconcat3(char* dest, const char* a, const char* b, const char* c, size_t size) {
  if (!zlk_strconcat(dest, a, b, size)) return 0;
  size_t l = strlen(dest);
  size_t lc = strlen(c);
  size_t room = size - 1 - l;
  size_t nc = lc < room ? lc : room;
  memcpy(dest + l, c, nc);
  dest[l + nc] = '\0';
  return l + lc < size;
}
