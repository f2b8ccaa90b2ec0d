// Files that replace an older one only once they are whole: series files,
// exports and numerical data files are written beside their target and moved
// onto it when every write, the flush and the close succeeded.
#pragma once
#include <cstddef>
#include <cstdio>

// A new file that takes the place of path only through zlk_newfile_commit:
// the bytes go to a temporary file beside it (beside the file a link names),
// or straight to a target that is not a regular file (error 254 with path
// when it cannot be created or opened, or when the user could not write the
// target in place). A block of that many bytes, when given, is the stream's
// buffer until the commit: a file written a few kilobytes a call lands in the
// page cache in as many small pieces, which every later read of it pays for,
// where one written in large blocks reads back much faster.
FILE* zlk_newfile_open(const char* path, const char* mode, size_t block = 0);
// The block of a file that is read back whole, such as a series file.
constexpr size_t ZLK_NEWFILE_LARGEBLOCK = size_t(1) << 20;
// Closes f; when ok and every write, the flush and the close succeeded, the
// file replaces its target, otherwise it is removed and the target is as it
// was. True when the file is in place.
bool zlk_newfile_commit(FILE* f, bool ok);
// A new file held until it is committed: memory refused (error 436) while it
// is written removes it, its target left as it was (at exit it would be taken
// for whole).
class t_newfile {
 public:
  explicit t_newfile(FILE* f) : m_f(f) {}
  ~t_newfile() {
    if (m_f) zlk_newfile_commit(m_f, false);
  }
  t_newfile(const t_newfile&) = delete;
  t_newfile& operator=(const t_newfile&) = delete;
  FILE* get() const { return m_f; }
  // zlk_newfile_commit, the file no longer held
  bool commit(bool ok) {
    FILE* f = m_f;
    m_f = nullptr;
    return zlk_newfile_commit(f, ok);
  }

 private:
  FILE* m_f;
};
// At exit: every file still open is committed as its close would have done
// (in place when whole, removed otherwise), so that no temporary stays behind.
void zlk_newfile_commitall();
