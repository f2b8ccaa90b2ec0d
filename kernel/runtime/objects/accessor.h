// One accessor step of a reference: a[i], a[i:j:k], a[i,j], a[...], a[v], a.b.
// The operand is owned by the accessor for lists and index vectors.
#pragma once
#include <cstdint>
#include "runtime/containers/list_tabnum_borne.h"

class t_idcommon;

class t_accessor {
 public:
  enum : int32_t { k_borne = 1, k_listborne = 2, k_listborneellipsis = 3, k_vnum = 4, k_vnums = 5,
                   k_fieldname = 6, k_none = 7 };

  t_accessor() : m_kind(k_none), m_idc(nullptr) { m_op.list = nullptr; }
  // Only lists and index vectors own their operand: the unused steps of every
  // reference (most of them) make no call.
  ~t_accessor() {
    if (m_kind != k_none) release();
  }
  t_accessor(const t_accessor&) = delete;
  t_accessor& operator=(const t_accessor&) = delete;
  t_accessor(t_accessor&& o) : t_accessor() { movefrom(o); }

  // Takes the source's operand, kind and reached object; the source becomes
  // kind 7 and frees nothing.
  void movefrom(t_accessor& src);
  void movefrom(t_accessor&& src) { movefrom(src); }
  // Same kind and operand, lists and index vectors duplicated, nothing reached.
  t_accessor copy() const;

  void setBorne(tabnum_borne b) { m_op.borne = b; m_kind = k_borne; }
  void setListBorne(list_tabnum_borne* l) { m_op.list = l; m_kind = k_listborne; }
  void setListBorneEllipsis(list_tabnum_borne* l) { m_op.list = l; m_kind = k_listborneellipsis; }
  void setVnumIndice(t_idcommon* v) { m_op.value = v; m_kind = k_vnum; }
  void setFieldname(const char* s) { m_op.field = s; m_kind = k_fieldname; }

  int32_t getkind() const { return m_kind; }
  tabnum_borne* getBorne() { return &m_op.borne; }
  tabnum_borne getBorne() const { return m_op.borne; }
  list_tabnum_borne* getListBorne() { return m_op.list; }
  const list_tabnum_borne* getListBorne() const { return m_op.list; }
  t_idcommon* getVnumIndice() const { return m_op.value; }
  const char* getFieldname() const { return m_op.field; }
  t_idcommon* getidc() { return m_idc; }
  const t_idcommon* getidc() const { return m_idc; }
  void setidc(t_idcommon* o) { m_idc = o; }

 private:
  void release();

  union {
    tabnum_borne borne;
    list_tabnum_borne* list;
    t_idcommon* value;
    const char* field;
  } m_op;
  int32_t m_kind;
  t_idcommon* m_idc;
};
