// The context holds a modular setting of its own and copies it through these.
#include "algebra/intmodinfo.h"
#include "runtime/zlk_owner.h"

namespace {
[[maybe_unused]] const bool s_registered = [] {
  t_owned_ops<t_intmodinfo>::create = [] { return new t_intmodinfo; };
  t_owned_ops<t_intmodinfo>::copy = [](const t_intmodinfo* other) { return new t_intmodinfo(*other); };
  t_owned_ops<t_intmodinfo>::destroy = [](t_intmodinfo* p) { delete p; };
  return true;
}();
}  // namespace
