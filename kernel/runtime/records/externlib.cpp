// Named records of outside functions and libraries.
#include "runtime/records/externlib.h"
#include <cstdlib>
#include "runtime/system/zlk_os.h"

// The record owns a copy of the name, which its destructor frees; copying is deleted, so no two
// records free the same one.
t_externfunc_polymorphic_base::t_externfunc_polymorphic_base(const char* name) : m_name(zlk_strdup(name)) {}
t_externfunc_polymorphic_base::~t_externfunc_polymorphic_base() { free(m_name); }
t_externlib_base::t_externlib_base(const char* name) : m_name(zlk_strdup(name)) {}
t_externlib_base::~t_externlib_base() { free(m_name); }
