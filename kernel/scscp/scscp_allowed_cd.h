// The OpenMath content dictionaries and symbols disabled for SCSCP clients: a
// name tree of disabled dictionaries, each either disabled whole or carrying a
// name tree of its disabled symbols. A new set allows everything.
#pragma once
#include "runtime/containers/containers.h"

class t_scscp_disable_symbol {
 public:
  explicit t_scscp_disable_symbol(const char* name);
  const char* getName() const { return m_name; }
  void destroy();

 private:
  ~t_scscp_disable_symbol() = default;
  char* m_name;
};

class t_scscp_disable_cd {
 public:
  explicit t_scscp_disable_cd(const char* name);
  const char* getName() const { return m_name; }
  void destroy();
  bool iswhole() const { return m_whole; }
  void setwhole() { m_whole = true; }
  t_genarbre<t_scscp_disable_symbol*>** getsymbols() { return &m_symbols; }
  const t_genarbre<t_scscp_disable_symbol*>* getsymbols() const { return m_symbols; }

 private:
  ~t_scscp_disable_cd() = default;
  char* m_name;
  bool m_whole;
  t_genarbre<t_scscp_disable_symbol*>* m_symbols;
};

class t_scscp_allowed_cd {
 public:
  t_scscp_allowed_cd() : m_cds(nullptr) {}
  ~t_scscp_allowed_cd();
  t_scscp_allowed_cd(const t_scscp_allowed_cd&) = delete;
  t_scscp_allowed_cd& operator=(const t_scscp_allowed_cd&) = delete;

  // The record of the dictionary, marked disabled whole.
  t_scscp_disable_cd* disablecd(const char* cd);
  // The tree node of the symbol in the dictionary's record.
  t_genarbre<t_scscp_disable_symbol*>* disablecdsymbol(const char* cd, const char* symbol);
  bool isallowed(const char* cd) const;
  bool isallowed(const char* cd, const char* symbol) const;

 private:
  t_scscp_disable_cd* getcd(const char* cd);
  t_genarbre<t_scscp_disable_cd*>* m_cds;
};

class t_cctx;
// The allow-list of a context restricted by an embedding program; each gives
// back what the context's operation gives.
extern "C" t_scscp_disable_cd* zlk_scscp_disable_cd(t_cctx* cctx, const char* cd);
extern "C" t_genarbre<t_scscp_disable_symbol*>* zlk_scscp_disable_cdsymbol(t_cctx* cctx, const char* cd,
                                                                           const char* symbol);
