// Stand-ins for the kernel's registration functions and a registrar, for the
// objects of tests/static_registrations_test.cpp.
#pragma once

void fx_register_kind(int kind);
void fx_sethook(void (*hook)());
void fx_fillcells();
void fx_setcell(int cell);
int fx_value(int n);
void layer_startup();
extern int g_fx_table[4];  // a table another file fills
// Used nowhere: no object holds it.
inline int fx_inline() { return 1; }

struct t_registrar {
  explicit t_registrar(void (*hook)());
};

// Its virtual table lies with its first virtual function, in another file.
struct t_shape {
  t_shape() {}
  virtual ~t_shape() = default;
  virtual int sides() const;
};
