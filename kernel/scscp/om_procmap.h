// Script procedures published as OpenMath symbols: a process-wide table of the
// function that builds the call of each (content dictionary, symbol), and the
// syntax-tree reader that collects a mapped call's operands and asks it.
#pragma once
#include <cstdarg>
#include "scscp/om_registry.h"

// Builds the syntax tree of one call from its argument trees (the list is the
// function's to delete).
typedef treeabs* (*t_scscpexportfn)(void* data, lparaabs* args);

class t_scscpexportfunc {
 public:
  const char* getName() const { return m_name; }
  treeabs* RunGenFunction(lparaabs* args) const { return m_function(m_data, args); }
  void destroy();
  // False when (cd, symbol) has an entry already: the first one stays.
  static bool RegisterFunction(const char* cd, const char* symbol, t_scscpexportfn function, void* data, int flag);
  static t_scscpexportfunc* FindFunction(const char* cd, const char* symbol);

 private:
  t_scscpexportfunc(char* name, t_scscpexportfn function, void* data, int flag)
      : m_name(name), m_function(function), m_data(data), m_flag(flag) {}
  ~t_scscpexportfunc() = default;
  char* m_name;  // "cd$symbol"
  t_scscpexportfn m_function;
  void* m_data;
  int m_flag;  // kept with the entry, not read

 public:
  int getFlag() const { return m_flag; }
};

// The kind texts after symbol, ended by a null pointer: "address" passes that
// argument by reference, any other text by value.
extern "C" void zlk_omlcds_map_macro(const char* procedure, const char* cd, const char* symbol, ...);
void zlk_omlcds_map_macrov(const char* procedure, const char* cd, const char* symbol, va_list kinds);
// The generic evaluator under the empty dictionary and symbol: the first tree.
void zlk_scscpregisterfunction();
// The first tree of a message, run by the generic evaluator (the list deleted),
// or null.
treeabs* zlk_scscp_firsttree(lparaabs* args);
