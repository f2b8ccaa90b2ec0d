// Identifiers a script file keeps to itself: per file, the names it declared
// private (or all names but the public ones) and the table of those identifiers,
// which outlives the include so that the file's procedures find them later.
#pragma once
#include <vector>
#include "runtime/containers/containers.h"

class t_cctx;
class t_idcommon;
struct cellule_parametre;

class t_privatefileid {
 public:
  // The cells become the private names (isprivate) or the public names.
  t_privatefileid(char* filename, cellule_parametre* names, bool isprivate);
  ~t_privatefileid();
  t_privatefileid(const t_privatefileid&) = delete;
  t_privatefileid& operator=(const t_privatefileid&) = delete;

  // Moves every cell to the front of the names, a name already there freed; the
  // list is left empty.
  void append_private(cellule_parametre*& names);
  void append_public(cellule_parametre*& names);

  const char* getFilename() const { return m_filename; }
  cellule_parametre* getPrivName() const { return m_privnames; }
  void setPrivName(cellule_parametre* names) { m_privnames = names; }
  cellule_parametre* getPublicName() const { return m_publicnames; }
  void setPublicName(cellule_parametre* names) { m_publicnames = names; }
  bool is_allprivate() const { return m_allprivate; }
  void set_allprivate() { m_allprivate = true; }
  t_genarbre<t_idcommon*>* getPrivId() const { return m_privid; }
  t_genarbre<t_idcommon*>** getpPrivId() { return &m_privid; }
  // Whether the name resolves in this file's table.
  bool isprivatename(const char* name) const;

 private:
  char* m_filename;
  t_genarbre<t_idcommon*>* m_privid = nullptr;
  cellule_parametre* m_privnames = nullptr;
  bool m_allprivate = false;
  cellule_parametre* m_publicnames = nullptr;
};

class t_list_privatefileid {
 public:
  t_list_privatefileid() = default;
  ~t_list_privatefileid();
  t_list_privatefileid(const t_list_privatefileid&) = delete;
  t_list_privatefileid& operator=(const t_list_privatefileid&) = delete;

  t_privatefileid* find(const char* filename) const;
  // A new record for the file with the cells as its private (public) names; the
  // list is left empty.
  t_privatefileid* add_private(const char* filename, cellule_parametre*& names);
  t_privatefileid* add_public(const char* filename, cellule_parametre*& names);
  // A new record for the file with no names and every name private.
  t_privatefileid* set_allprivate(const char* filename);
  int is_allprivate(const char* filename) const;
  template <class F>
  void forall(F&& f) {
    for (t_privatefileid* r : m_records) f(r);
  }

 private:
  std::vector<t_privatefileid*> m_records;  // newest first
};

// The record whose table holds the name for the code now running (the nearest
// script file or procedure on the run piles, a procedure counting for the file
// that defined it), or null when the name is global there.
t_privatefileid* zlk_fileprivateid_locate(t_cctx* cctx, const char* name);
// The context's list, made on first use (the private statement of a file).
t_list_privatefileid* zlk_fileprivateid_list(t_cctx* cctx);
// Forgets every file's private names and identifiers (kernel reset).
void zlk_fileprivateid_reset(t_cctx* cctx);
