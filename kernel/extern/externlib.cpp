// Named records of outside functions and libraries.
#include "extern/externlib.h"
#include <cstdlib>
#include <cstring>
#include "runtime/zlk_error.h"

namespace {
// Gives each named record its own heap copy of the name, made in the constructor and freed in the
// destructor; a failed copy raises fatal error 436.
char* dupname(const char* s) {
  char* d = strdup(s);
  if (!d) zlk_fatalerror(436, (long long)strlen(s) + 1, "SYSCHECKMALLOC");
  return d;
}
}  // namespace

t_externfunc_polymorphic::t_externfunc_polymorphic(const char* name) : m_name(dupname(name)) {}
t_externfunc_polymorphic::~t_externfunc_polymorphic() { free(m_name); }
t_externlib::t_externlib(const char* name) : m_name(dupname(name)) {}
t_externlib::~t_externlib() { free(m_name); }
