// Series files, exports and data files are written to a new file beside their
// target and moved onto it only once every byte, the close included, went out:
// a failed save leaves neither a partial file nor a damaged older one. A target
// that is not a regular file (a device, a pipe) is written in place, and one
// the user could not write in place is refused.
#include <fcntl.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>
#include "runtime/files/newfile.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_os.h"
#include "runtime/system/zlk_state.h"

namespace {

struct pending {
  std::string temp, target;
  char* buffer = nullptr;  // the stream's, freed once it is closed
};

std::mutex g_lock;
// Never destroyed: the exit step that commits the files still open runs after
// the static objects made later than its registration are gone.
std::unordered_map<FILE*, pending>& registry() {
  static auto* files = new std::unordered_map<FILE*, pending>;
  return *files;
}

// The permissions a plain fopen would have given: 0666 less the umask. The
// umask is read without changing it (other threads may be creating files).
mode_t created_mode() {
  mode_t mask = 022;
  if (FILE* f = fopen("/proc/self/status", "r")) {
    char line[128];
    unsigned m;
    while (fgets(line, sizeof line, f))
      if (sscanf(line, "Umask: %o", &m) == 1) {
        mask = (mode_t)m;
        break;
      }
    fclose(f);
  }
  return 0666 & ~mask;
}

}  // namespace

FILE* zlk_newfile_open(const char* path, const char* mode, size_t block) {
  // A link is followed: the file it names is replaced and the link kept.
  std::string target(path);
  struct stat st;
  if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode))
    if (char* real = realpath(path, nullptr)) {
      target = real;
      free(real);
    }
  // What is not a regular file (a device, a pipe) cannot be replaced: it is
  // written in place.
  if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    FILE* f = zlk_open(path, mode);
    if (!f) return nullptr;
    std::lock_guard<std::mutex> hold(g_lock);
    registry()[f] = pending{"", path};
    return f;
  }
  // the rename would replace a file that its mode keeps from being written
  if (stat(target.c_str(), &st) == 0 && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    zlk_runerror(254, path, strerror(errno));
    return nullptr;
  }
  std::string temp(target);
  const size_t slash = temp.rfind('/');
  temp.erase(slash == std::string::npos ? 0 : slash + 1);
  temp += ".zlk-save-XXXXXX";
  errno = 0;
  const int fd = mkstemp(temp.data());
  FILE* f = nullptr;
  if (fd >= 0) {
    fchmod(fd, created_mode());
    f = fdopen(fd, mode);
    if (!f) {
      const int e = errno;
      close(fd);
      unlink(temp.c_str());
      errno = e;
    }
  }
  if (!f) {
    zlk_runerror(254, path, strerror(errno));
    return nullptr;
  }
  char* buffer = nullptr;
  try {
    // nothing written yet: the stream takes the block before its first write
    if (block) buffer = static_cast<char*>(zlk_malloc(block));
    if (buffer && setvbuf(f, buffer, _IOFBF, block) != 0) {
      free(buffer);
      buffer = nullptr;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    registry()[f] = pending{temp, target, buffer};
  } catch (...) {
    // memory refused (error 436): no file is left behind
    fclose(f);
    free(buffer);
    unlink(temp.c_str());
    throw;
  }
  return f;
}

bool zlk_newfile_commit(FILE* f, bool ok) {
  if (!f) return false;
  pending p;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    auto it = registry().find(f);
    if (it == registry().end()) return fclose(f) == 0 && ok;
    p = std::move(it->second);
    registry().erase(it);
  }
  ok = fflush(f) == 0 && !ferror(f) && ok;
  ok = fclose(f) == 0 && ok;
  free(p.buffer);
  if (p.temp.empty()) return ok;
  if (ok && rename(p.temp.c_str(), p.target.c_str()) == 0) return true;
  unlink(p.temp.c_str());
  return false;
}

void zlk_newfile_commitall() {
  std::vector<FILE*> open;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    for (const auto& [f, p] : registry()) open.push_back(f);
  }
  for (FILE* f : open) zlk_newfile_commit(f, true);
}
