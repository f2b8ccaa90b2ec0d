// Dynamic initialisers that register nothing: a value computed, a string, a
// function that registers kept for later, not called, and an object whose
// constructor takes another file's virtual table.
#include <functional>
#include <string>

#include "fixture.h"

int s_value = fx_value(3);
std::string s_name = "fixture";
std::function<void()> s_later = [] { fx_register_kind(5); };
t_shape s_shape;
