// References: the target of an assignment or of an output argument as
// written in a script, an identifier followed by up to 9 accessors.
#pragma once
#include <cstddef>
#include <cstdint>
#include "runtime/objects/absrun_enum.h"
#include "runtime/objects/accessor.h"
#include "runtime/containers/zlk_genarbre.h"

class t_cctx;
class t_idcommon;

// An identifier as parsed: its name (not owned), the table node holding its
// value (null while unbound) and the table a new identifier of that name goes to.
class t_identificateur_syntaxe {
 public:
  t_identificateur_syntaxe(const char* name = nullptr, t_genarbre<t_idcommon*>* node = nullptr,
                           t_genarbre<t_idcommon*>** tree = nullptr)
      : m_name(const_cast<char*>(name)), m_node(node), m_tree(tree) {}

  const char* getName() const { return m_name; }
  char* getWritableName() { return m_name; }
  void setName(const char* n) { m_name = const_cast<char*>(n); }
  t_genarbre<t_idcommon*>* getNode() const { return m_node; }
  void setNode(t_genarbre<t_idcommon*>* n) { m_node = n; }
  t_genarbre<t_idcommon*>** getInsertTree() const { return m_tree; }
  void setInsertTree(t_genarbre<t_idcommon*>** t) { m_tree = t; }

 private:
  char* m_name;
  t_genarbre<t_idcommon*>* m_node;
  t_genarbre<t_idcommon*>** m_tree;
};

// The value bound to the identifier, or null when it is unbound.
t_idcommon* zlk_ids2idc(t_identificateur_syntaxe& ids);
const t_idcommon* zlk_ids2idc(const t_identificateur_syntaxe& ids);

class t_id_elt {
 public:
  enum { MAXACCESSOR = 9 };

  explicit t_id_elt(const t_identificateur_syntaxe& ids);
  ~t_id_elt();
  t_id_elt(const t_id_elt&) = delete;
  t_id_elt& operator=(const t_id_elt&) = delete;

  // Always a C allocation of exactly this class.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  // Moves the accessor into the next slot; a tenth is error 619.
  bool add(t_accessor& a);
  bool add(t_accessor&& a) { return add(a); }
  // add, then the bound value checks the whole chain and records what each
  // step reaches.
  bool add_wcheck(t_cctx* cctx, t_accessor& a);
  bool add_wcheck(t_cctx* cctx, t_accessor&& a) { return add_wcheck(cctx, a); }
  // An independent reference: lists and index vectors duplicated.
  t_id_elt* copy() const;
  // Into a block of this class's size, the bytes the comparisons of a
  // reference read (its name, the accessors it uses and their count): a
  // record that owns nothing, the rest of the block left as it was.
  void copycompared(void* to) const;

  t_identificateur_syntaxe& getSyntax() { return m_ids; }
  const t_identificateur_syntaxe& getSyntax() const { return m_ids; }
  int32_t getcountaccessor() const { return m_count; }
  t_accessor* getaccessor(int i) { return &m_acc[i]; }
  const t_accessor* getaccessor(int i) const { return &m_acc[i]; }
  t_accessor* getaccessors() { return m_acc; }
  const t_accessor* getaccessors() const { return m_acc; }
  // What the last step reached, or the bound value without accessors. An
  // element the step named without an object of its own is made here.
  t_idcommon* getidc();
  const t_idcommon* getidc() const;
  // The same without making anything: null for such an element, which the
  // reading entries (getvalue, getandcopyvalue) give as a new value.
  t_idcommon* peekidc();
  const t_idcommon* peekidc() const;

  // The printed name, e.g. a[1:5:2]@x; buildname's text belongs to the caller,
  // buildnameinternal's to the reference.
  char* buildname() const;
  const char* buildnameinternal();

  bool intersect(const t_id_elt& other) const;
  static bool intersect(const tabnum_borne& a, const tabnum_borne& b);

  // A new value owned by the caller, or null after an error.
  t_idcommon* getandcopyvalue(t_cctx* cctx);
  // The designated value; tag says how the caller holds it.
  t_idcommon* getvalue(t_cctx* cctx, absrun_enum& tag);

 private:
  t_identificateur_syntaxe m_ids;
  // The m_count steps made so far, and only those: the reference of a plain
  // name, most of them, constructs and destroys none.
  union {
    t_accessor m_acc[MAXACCESSOR + 1];
  };
  int32_t m_count;
  char* m_printedname;
};

// Whether two references designate overlapping targets.
bool zlk_ids_cmpeq(const t_id_elt& a, const t_id_elt& b);
// Assigns two results through two references; overlapping targets are the
// error err (with the argument name) and neither result is kept.
bool zlk_elt_assign(t_cctx* cctx, t_id_elt* r1, t_idcommon* v1, t_id_elt* r2, t_idcommon* v2, int err,
                    const char* name);
// Euclidean division of a by b, quotient and remainder assigned through the
// two references.
bool zlk_ids_div_euclid(t_cctx* cctx, const t_idcommon* a, const t_idcommon* b, t_id_elt* q, t_id_elt* r);
