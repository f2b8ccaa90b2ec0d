// Outside functions (all overloads of one name) and loaded outside libraries as
// the context's session trees hold them: named items the trees can free.
#pragma once

class t_externfunc_polymorphic {
 public:
  explicit t_externfunc_polymorphic(const char* name);
  virtual ~t_externfunc_polymorphic();
  const char* getName() const { return m_name; }
  void destroy() { delete this; }

 private:
  char* m_name;
};

class t_externlib {
 public:
  explicit t_externlib(const char* name);
  virtual ~t_externlib();
  const char* getName() const { return m_name; }
  void destroy() { delete this; }

 private:
  char* m_name;
};
