// Named records of outside functions and libraries.
#include "runtime/externlib.h"
#include <cstdlib>
#include <cstring>
#include "runtime/zlk_error.h"
#include "runtime/zlk_os.h"

// The record owns a duplicate of the name, which its destructor gives back with free, so the
// caller's string may go afterwards.
t_externfunc_polymorphic::t_externfunc_polymorphic(const char* name) : m_name(zlk_strdup(name)) {}
t_externfunc_polymorphic::~t_externfunc_polymorphic() { free(m_name); }
t_externlib::t_externlib(const char* name) : m_name(zlk_strdup(name)) {}
t_externlib::~t_externlib() { free(m_name); }
