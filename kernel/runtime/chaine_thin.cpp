// String value of the script language (thin form until the full string value lands).
#include "runtime/chaine.h"
#include <cstdlib>
#include <cstring>

// An adopted buffer must come from malloc, since the destructor frees it and Strcat reallocates
// it.
t_chaine::t_chaine(char* name, unsigned long long size, char* buffer)
    : t_idcommon_tmpl<t_chaine, t_idcommon>(name), m_buffer(buffer) {
  if (size != 0) {
    m_buffer = static_cast<char*>(malloc(size));
    if (m_buffer) m_buffer[0] = '\0';
  }
}

t_chaine::~t_chaine() { free(m_buffer); }

// The copy owns its own text but carries no name.
t_idcommon* t_chaine::Vcopy() const { return new t_chaine(nullptr, 0, m_buffer ? strdup(m_buffer) : nullptr); }

bool t_chaine::Strcat(const char* text) {
  const size_t n = m_buffer ? strlen(m_buffer) : 0, m = strlen(text);
  char* b = static_cast<char*>(realloc(m_buffer, n + m + 1));
  // A failed realloc leaves the old block intact, still owned by m_buffer.
  if (!b) return false;
  // Includes the terminator: "ab" plus "cd" copies 3 bytes at offset 2.
  memcpy(b + n, text, m + 1);
  m_buffer = b;
  return true;
}

void t_chaine::Vdebug(FILE* f) const { fprintf(f, "\"%s\"", m_buffer ? m_buffer : ""); }
