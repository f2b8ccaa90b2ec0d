/*
 * Resolves a script reference, a name plus a chain of accessors, to the value it designates, and
 * stores pairs of results through such references. Each accessor may hold the object its step
 * reached; a read starts from the last step that has one and hands it the remaining accessors, or
 * hands the whole chain to the bound value. Two-result assignments can first test the references
 * for overlap, then store in order, deleting what cannot be stored. Reference blocks are recycled
 * through a small per-thread stock.
 */
#include "runtime/objects/id_elt.h"
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include "runtime/objects/affect.h"
#include "runtime/objects/id_vtable.h"
#include "runtime/objects/idcommon.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_os.h"

t_idcommon* zlk_ids2idc(t_identificateur_syntaxe& ids) { return ids.getNode() ? ids.getNode()->getData() : nullptr; }
const t_idcommon* zlk_ids2idc(const t_identificateur_syntaxe& ids) {
  return ids.getNode() ? ids.getNode()->getData() : nullptr;
}

t_id_elt::t_id_elt(const t_identificateur_syntaxe& ids) : m_ids(ids), m_count(0), m_printedname(nullptr) {}

// The accessors sit in a union, so the language destroys none of them by itself; slots from
// m_count on were never constructed and must not be touched.
t_id_elt::~t_id_elt() {
  for (int32_t i = 0; i < m_count; ++i) m_acc[i].~t_accessor();
  free(m_printedname);
}

namespace {
// Every name a statement reads makes a reference and frees it: the thread keeps
// a few freed blocks for the next ones instead of going through the allocator
// each time. The checked build frees each at once, so that its sanitizer still
// sees a reference used after it went. Plain data read without a call
// (initial-exec); the thread's first kept block arms the release of those it
// holds when it ends, after which it keeps none.
#if defined(__SANITIZE_ADDRESS__)
constexpr int MAX_SPARE = 0;
#else
constexpr int MAX_SPARE = 16;
#endif
// Has no destructor, so it stays readable while the thread's other objects are being destroyed;
// closed then tells a late delete to free its block directly.
struct t_spare_elts {
  void* block[MAX_SPARE > 0 ? MAX_SPARE : 1];
  int32_t count;
  bool armed;
  bool closed;
};
constinit thread_local t_spare_elts tl_spare_elts __attribute__((tls_model("initial-exec"))) = {};

struct t_spare_release {
  bool armed = false;
  ~t_spare_release() {
    t_spare_elts& spare = tl_spare_elts;
    while (spare.count > 0) free(spare.block[--spare.count]);
    spare.closed = true;
  }
};
thread_local t_spare_release tl_spare_release;
}  // namespace

void* t_id_elt::operator new(size_t size) {
  if (size != sizeof(t_id_elt)) zlk_iceerror(1017, "t_id_elt::operator new", (int)size);
  t_spare_elts& spare = tl_spare_elts;
  if (spare.count > 0) return spare.block[--spare.count];
  return zlk_malloc(size, "SYSCHECKMALLOC");
}

void t_id_elt::operator delete(void* p, size_t size) {
  if (size != sizeof(t_id_elt)) zlk_iceerror(1017, "t_id_elt::operator new", (int)size);
  if (!p) return;
  t_spare_elts& spare = tl_spare_elts;
  if (spare.count >= MAX_SPARE || spare.closed) {
    free(p);
    return;
  }
  if (!spare.armed) {
    spare.armed = true;
    // Looks like a redundant store, but touching this thread_local object is what gets its
    // destructor run at thread end; without it the kept blocks would leak.
    tl_spare_release.armed = true;
  }
  spare.block[spare.count++] = p;
}

// On success the content of a is moved out; on error 619 a is left untouched and still belongs to
// the caller.
bool t_id_elt::add(t_accessor& a) {
  if (m_count == MAXACCESSOR) {
    zlk_runerror(619);
    return false;
  }
  new (&m_acc[m_count]) t_accessor(std::move(a));
  ++m_count;
  return true;
}

// The identifier must be bound. When the check fails, the accessor stays in the chain.
bool t_id_elt::add_wcheck(t_cctx* cctx, t_accessor& a) {
  if (!add(a)) return false;
  return zlk_ids2idc(m_ids)->Vsupport_extract(cctx, m_acc, m_count);
}

t_id_elt* t_id_elt::copy() const {
  t_id_elt* r = new t_id_elt(m_ids);
  for (int i = 0; i < m_count; ++i) {
    new (&r->m_acc[i]) t_accessor(m_acc[i].copy());
    // Raised slot by slot, so that the destructor would see just the accessors already built.
    r->m_count = i + 1;
  }
  t_idcommon* v = zlk_ids2idc(r->m_ids);
  if (v && m_count > 0) v->Vsupport_extract(nullptr, r->m_acc, r->m_count);
  return r;
}

// The copied pointers still belong to this reference: the record is usable while the source lives
// and must not be destroyed as a t_id_elt.
void t_id_elt::copycompared(void* to) const {
  auto* d = static_cast<t_id_elt*>(to);
  memcpy(static_cast<void*>(&d->m_ids), static_cast<const void*>(&m_ids), sizeof m_ids);
  memcpy(static_cast<void*>(d->m_acc), static_cast<const void*>(m_acc), size_t(m_count) * sizeof(t_accessor));
  d->m_count = m_count;
}

t_idcommon* t_id_elt::getidc() {
  if (m_count == 0) return zlk_ids2idc(m_ids);
  t_accessor& last = m_acc[m_count - 1];
  if (!last.getidc()) {
    // The maker of a missing element is the object of the step before, or the bound value for a
    // single step. If that step has no object either, the result is null.
    t_idcommon* owner = m_count > 1 ? m_acc[m_count - 2].getidc() : zlk_ids2idc(m_ids);
    if (owner) owner->Vmakeelement(nullptr, &last);
  }
  return last.getidc();
}
const t_idcommon* t_id_elt::getidc() const { return const_cast<t_id_elt*>(this)->getidc(); }
t_idcommon* t_id_elt::peekidc() {
  if (m_count > 0) return m_acc[m_count - 1].getidc();
  return zlk_ids2idc(m_ids);
}
const t_idcommon* t_id_elt::peekidc() const { return const_cast<t_id_elt*>(this)->peekidc(); }

namespace {
void append_range(std::string& s, const tabnum_borne& b) {
  char buf[64];
  if (b.flag)
    snprintf(buf, sizeof buf, "%d:%d:%d", b.first, b.last, b.step);
  else
    snprintf(buf, sizeof buf, "%d", b.first);
  s += buf;
}
void append_list(std::string& s, const list_tabnum_borne* l) {
  for (const list_tabnum_borne* p = l; p; p = p->next) {
    if (p != l) s += ',';
    append_range(s, p->borne);
  }
}
}  // namespace

// Ranges with the flag print as first:last:step, others as first alone: a list of 1:3:1 and 4 on a
// gives a[1:3:1,4], or a[1:3:1,4,...] for the ellipsis kind.
char* t_id_elt::buildname() const {
  std::string s = m_ids.getName() ? m_ids.getName() : "";
  for (int i = 0; i < m_count; ++i) {
    const t_accessor& a = m_acc[i];
    switch (a.getkind()) {
      case t_accessor::k_borne:
        s += '[';
        append_range(s, a.getBorne());
        s += ']';
        break;
      case t_accessor::k_listborne:
        s += '[';
        append_list(s, a.getListBorne());
        s += ']';
        break;
      case t_accessor::k_listborneellipsis:
        s += '[';
        append_list(s, a.getListBorne());
        s += ",...]";
        break;
      case t_accessor::k_vnum: s += "[VNUMR]"; break;
      case t_accessor::k_vnums: s += "[VNUMR,....,VNUMR]"; break;
      case t_accessor::k_fieldname:
        s += '@';
        s += a.getFieldname();
        break;
      default: zlk_iceerror(1017, "t_id_elt::buildname()", (int)a.getkind());
    }
  }
  char* r = static_cast<char*>(zlk_malloc(s.size() + 1, "SYSCHECKMALLOC"));
  memcpy(r, s.c_str(), s.size() + 1);
  return r;
}

const char* t_id_elt::buildnameinternal() {
  // the new name first: a refused one (error 436) leaves the old in place
  char* name = buildname();
  free(m_printedname);
  m_printedname = name;
  return m_printedname;
}

bool t_id_elt::intersect(const tabnum_borne& a, const tabnum_borne& b) {
  const int32_t a1 = a.first, a2 = a.last, b1 = b.first, b2 = b.last;
  return (b1 >= a1 && b1 <= a2) || (b2 >= a1 && b2 <= a2) || (a1 >= b1 && a1 <= b2) || (a2 >= b1 && a2 <= b2);
}

// Compares just the steps both chains have, so a plain name overlaps each of its own elements. One
// pair of steps that is surely disjoint, such as two different field names, settles the answer as
// false.
bool t_id_elt::intersect(const t_id_elt& o) const {
  if (m_ids.getNode() != o.m_ids.getNode()) return false;
  bool r = true;
  const int n = m_count < o.m_count ? m_count : o.m_count;
  for (int i = 0; i < n && r; ++i) {
    const t_accessor& a = m_acc[i];
    const t_accessor& b = o.m_acc[i];
    // Steps of unlike kinds may still reach the same place: they count as
    // overlapping, so two results never go to possibly the same target.
    const int ka = a.getkind(), kb = b.getkind();
    const bool lists = (ka == 2 || ka == 3) && (kb == 2 || kb == 3);
    if (ka != kb && !lists) continue;
    switch (a.getkind()) {
      case t_accessor::k_borne: r = intersect(a.getBorne(), b.getBorne()); break;
      case t_accessor::k_listborne:
      case t_accessor::k_listborneellipsis: {
        const list_tabnum_borne* p = a.getListBorne();
        const list_tabnum_borne* q = b.getListBorne();
        for (; p && q && r; p = p->next, q = q->next) r = intersect(p->borne, q->borne);
        break;
      }
      case t_accessor::k_vnum:
      case t_accessor::k_vnums: break;
      case t_accessor::k_fieldname: r = strcmp(a.getFieldname(), b.getFieldname()) == 0; break;
      default: zlk_iceerror(1017, "t_id_elt::intersect()", (int)a.getkind());
    }
  }
  return r;
}

t_idcommon* t_id_elt::getandcopyvalue(t_cctx* cctx) {
  if (m_count == 0) return zlk_ids2idc(m_ids)->Vgetandcopyvalue(cctx);
  if (t_idcommon* o = m_acc[m_count - 1].getidc()) {
    if (o->getFlag() != IDF_EMPTY) return o->Vgetandcopyvalue(cctx);
    zlk_runerror(cctx, 628, buildnameinternal());
    return nullptr;
  }
  // Walks back to the nearest step holding an object. With three accessors where just the first
  // has one, k ends at 0 and that object receives the last two; with none, k ends at -1 and the
  // bound value receives all three.
  int k = m_count - 2;
  while (k >= 0 && m_acc[k].getidc() == nullptr) --k;
  if (k < 0) return zlk_ids2idc(m_ids)->Vgetandcopyvalue_accessor(cctx, m_acc, m_count);
  return m_acc[k].getidc()->Vgetandcopyvalue_accessor(cctx, m_acc + k + 1, m_count - k - 1);
}

t_idcommon* t_id_elt::getvalue(t_cctx* cctx, absrun_enum& tag) {
  tag = kr_end;
  if (m_count == 0) return zlk_ids2idc(m_ids)->Vgetvalue(cctx, tag);
  if (t_idcommon* o = m_acc[m_count - 1].getidc()) {
    if (o->getFlag() != IDF_EMPTY) return o->Vgetvalue(cctx, tag);
    zlk_runerror(cctx, 628, buildnameinternal());
    return nullptr;
  }
  int k = m_count - 2;
  while (k >= 0 && m_acc[k].getidc() == nullptr) --k;
  t_idcommon* r = k < 0 ? zlk_ids2idc(m_ids)->Vgetandcopyvalue_accessor(cctx, m_acc, m_count)
                        : m_acc[k].getidc()->Vgetandcopyvalue_accessor(cctx, m_acc + k + 1, m_count - k - 1);
  // The accessor path yields a new value, hence kr_opaque; after a failure the tag remains kr_end.
  if (r) tag = kr_opaque;
  return r;
}

// Two unbound identifiers have no node to tell them apart, so their names decide. If just one is
// bound, the nodes differ and intersect gives false.
bool zlk_ids_cmpeq(const t_id_elt& a, const t_id_elt& b) {
  if (!a.getSyntax().getNode() && !b.getSyntax().getNode()) {
    const char* na = a.getSyntax().getName();
    const char* nb = b.getSyntax().getName();
    return na && nb && strcmp(na, nb) == 0;
  }
  return a.intersect(b);
}

namespace {
// v1 into r1, then v2 into r2; both are taken, also when the first is refused
// or memory runs out while it is stored (error 436).
bool assign_both(t_cctx* cctx, t_id_elt* r1, t_idcommon* v1, t_id_elt* r2, t_idcommon* v2) {
  bool first;
  try {
    first = affect_elt_idcommon_dispose(cctx, r1, v1);
  } catch (...) {
    if (v2) v2->Vdelete();
    throw;
  }
  if (!first) {
    if (v2) v2->Vdelete();
    return false;
  }
  return affect_elt_idcommon_dispose(cctx, r2, v2);
}
}  // namespace

bool zlk_elt_assign(t_cctx* cctx, t_id_elt* r1, t_idcommon* v1, t_id_elt* r2, t_idcommon* v2, int err,
                    const char* name) {
  // Checked before anything is stored, so a refused pair leaves both targets as they were.
  if (zlk_ids_cmpeq(*r1, *r2)) {
    zlk_runerror(cctx, err, name);
    if (v1) v1->Vdelete();
    if (v2) v2->Vdelete();
    return false;
  }
  return assign_both(cctx, r1, v1, r2, v2);
}

bool zlk_ids_div_euclid(t_cctx* cctx, const t_idcommon* a, const t_idcommon* b, t_id_elt* q, t_id_elt* r) {
  t_idcommon* vq = nullptr;
  t_idcommon* vr = nullptr;
  // When the division fails, neither q nor r is assigned.
  if (!zlk_id_div_euclid(cctx, a, b, nullptr, vq, vr)) return false;
  return assign_both(cctx, q, vq, r, vr);
}
