// What the context needs to hold and free the outside functions (all overloads
// of one name) and the outside libraries that its trees keep: named records
// that the outside-library layer derives its own classes from.
#pragma once

class t_externfunc_polymorphic_base {
 public:
  explicit t_externfunc_polymorphic_base(const char* name);
  virtual ~t_externfunc_polymorphic_base();
  t_externfunc_polymorphic_base(const t_externfunc_polymorphic_base&) = delete;
  t_externfunc_polymorphic_base& operator=(const t_externfunc_polymorphic_base&) = delete;
  const char* getName() const { return m_name; }
  void destroy() { delete this; }

 private:
  char* m_name;
};

class t_externlib_base {
 public:
  explicit t_externlib_base(const char* name);
  virtual ~t_externlib_base();
  t_externlib_base(const t_externlib_base&) = delete;
  t_externlib_base& operator=(const t_externlib_base&) = delete;
  const char* getName() const { return m_name; }
  void destroy() { delete this; }

 private:
  char* m_name;
};
