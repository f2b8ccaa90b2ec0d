// The computation context: defaults, copies, settings and paths.
#include "runtime/objects/cctx.h"
#include "runtime/hooks/zlk_hook.h"
#include <algorithm>
#include <cstdarg>
#include <mpfr.h>
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include "runtime/objects/couple.h"
#include "runtime/records/externlib.h"
#include "runtime/records/stnaf.h"
#include "runtime/renderers/render.h"
#include "runtime/objects/mode.h"
#include "runtime/containers/list_variable.h"
#include "runtime/records/tronclist.h"
#include "runtime/objects/variable.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/containers/zlk_genarbre.h"
#include "runtime/system/zlk_os.h"
#include "runtime/system/zlk_state.h"

// Builds, copies, resets and destroys the computation context, and keeps its variable tables,
// orderings, truncation marks, paths and history file in step. A pushed context starts as a
// bitwise copy that borrows its parent's tables. Methods such as getNAF, addVariable and setTronc
// give it tables of its own before they write, while deleteVariable and the mark setters write
// whichever table it holds. Truncation, SCSCP and fraction work goes through functions that other
// layers put in hook slots, so these must be registered before a call needs them. The tree of
// global identifiers belongs to the process, not to one context.
t_genarbre<t_idcommon*>* t_cctx::m_tete_arbre_id = nullptr;
bool t_cctx::m_mpfr_parallel = false;
// The getter and setter of this budget dereference s_homog_mem without a test, so the pointer
// starts on this cell until registerHomog_Mem gives it another.
static unsigned long long s_homog_mem_unowned = 0;
unsigned long long* t_cctx::s_homog_mem = &s_homog_mem_unowned;

t_cctx::t_cctx()
    : m_tronc(nullptr),
      m_trmon(nullptr),
      m_pOrder(nullptr),
      m_nbvar(0),
      m_canonvar(nullptr),
      m_affvar(nullptr),
      m_chemin_history{},
      m_history_ouvert(0),
      m_history_write(1),
      m_fichier_history(nullptr),
      m_macro(nullptr),
      m_macrostl(nullptr),
      m_externfuncstl(nullptr),
      m_externfuncsession(nullptr),
      m_externlibsession(nullptr),
      m_privatefileid(nullptr),
      m_mpfr_bitprec(0),
      m_render(nullptr),
      m_modes(nullptr),
      m_cstI(nullptr),
      m_cstnegI(nullptr),
      m_cst1(nullptr),
      m_cstneg1(nullptr),
      m_parent(nullptr),
      m_origin(nullptr),
      m_runpile(nullptr),
      m_clean_dmax_dbl(0),
      m_cleaneps_quad(0),
      m_len_id(0),
      m_trcoef(0.1),
      m_vareps(nullptr),
      m_stoploop(false),
      m_openmprun(true),
      m_privatesessionocas(nullptr) {
  // Runs after the initialiser list because it reaches cst_destroy through setModenumPrec, which
  // needs the four constant pointers already null.
  startsettingcells();
  // where a name was found in a context gone holds for none at its address
  zlk_genarbre_changed();
}

// The start values of the table of words, then what the context derives from
// them: the precision's bits, the cleaning bounds, the current ordering.
void t_cctx::startsettingcells() {
  // Clears the whole eight bytes through the widest integer member, so a start value stored in a
  // narrower member leaves no stray bytes beside it.
  for (t_settingcell& c : m_settingcells) c.z = 0;
// The two macros are expanded by the included table: the first fills a numbered cell through the
// union member that the setting uses, the second assigns a field of its own. With 16 cells the
// valid numbers are 0 to 15, and a larger one stops the build.
#define ZLK_SETTING_CELL(n, member, start)                                                \
  static_assert(n < SETTINGCELLS, "t_cctx::SETTINGCELLS is too small for the settings"); \
  m_settingcells[n].member = start;
#define ZLK_SETTING_START(field, start) field = static_cast<decltype(field)>(start);
#include "words_cells.inc"
  // Passing the field to its own setter recomputes the MPFR bits and drops constants cached at
  // another precision.
  setModenumPrec(m_modenum_prec);
  clean_update();
  // Points m_pOrder at the table of the start ordering. In a new context no table exists yet, so
  // the pointer is set again by the first addVariable.
  setOrder(m_order);
}

// Owners free only what this instance owns; members are destroyed in reverse
// declaration order.
// A context still current when it goes (an error thrown past its pop, such as
// running out of memory) hands the thread back to the one it was pushed over.
t_cctx::~t_cctx() {
  // Only the context that is current may hand the thread back; destroying any other one must leave
  // the current pointer alone.
  if (s_privatecctx == this) setLocalCctx(m_parent);
  cst_destroy();
  zlk_genarbre_changed();
}

// ---- copies ----

void t_cctx::pushLocalCctx(t_cctx* parent) {
  // The copy comes first because its memcpy also overwrites m_parent; setting the parent earlier
  // would lose it.
  copyfrom(parent);
  m_parent = parent;
  setLocalCctx(this);
}

// Takes the settings of c but returns to the context that was current before the call. That
// context is read first, since pushLocalCctx makes this one current and records c as the parent.
void t_cctx::pushandcopyLocalCctx(t_cctx* c) {
  t_cctx* previous = getLocalCctx();
  pushLocalCctx(c);
  m_parent = previous;
}

std::mutex& t_cctx::sharedvariableslock() {
  static std::mutex lock;
  return lock;
}

// Call it on a record that owns nothing: the memcpy overwrites its pointers without freeing what
// they held. A new t_owner member needs its own setnotOwner line here, or both contexts would free
// the same object.
t_cctx* t_cctx::copyfrom(t_cctx* c) {
  // A bit-for-bit copy: owner flags are cleared right after, so nothing the
  // parent owns is ever freed or written through this record. Taken whole
  // while no variable joins the parent's tables.
  {
    std::lock_guard<std::mutex> hold(sharedvariableslock());
    memcpy(static_cast<void*>(this), static_cast<const void*>(c), sizeof(t_cctx));
  }
  // Taken from getOrigin() rather than from c, so a copy of a copy still names the first context
  // of the chain.
  m_origin = c->getOrigin();
  m_sparetarget = nullptr;
  for (auto& o : m_orders) o.setnotOwner();
  m_varhomog.setnotOwner();
  m_variables.setnotOwner();
  m_flagtrvector.setnotOwner();
  m_troncwork.setnotOwner();
  m_sessionobjects.setnotOwner();
  m_libcctx.setnotOwner();
  m_scscp_allowed.setnotOwner();
  m_naf.setnotOwner();
  m_intmodinfo.setnotOwner();
  m_path.setnotOwner();
  m_userlibrarypath.setnotOwner();
  m_readoptions_history.setnotOwner();
  // The copied pointers are the parent's constant cells. They are forgotten, not destroyed, and
  // this context makes its own when asked.
  cst_setnull();
  zlk_genarbre_changed();  // the frames and private names of another context
  return this;
}

// MPFR keeps internal caches and flags that are per thread only when it was built with
// thread-local storage; couldbeparallel refuses the MPFR mode otherwise.
void t_cctx::setcouldbeparallel() { m_mpfr_parallel = mpfr_buildopt_tls_p() != 0; }

// ---- settings ----

void t_cctx::setModenumPrec(int32_t digits) {
  // The bit count is truncated: 50 digits give 50 / 0.30103 = 166.09, hence 166 bits. The cached
  // constants go because they were built at the former precision.
  m_modenum_prec = digits;
  m_mpfr_bitprec = bitsofdigits(digits);
  cst_destroy();
}

// The table is made at the first registration with every slot null, which is how the lookups
// recognise a free number. Registering the same mode again, or another object with the same name,
// replaces the slot's pointer without an error.
bool t_cctx::registerMode(t_mode* mode) {
  if (!m_modes) {
    m_modes = new t_basicvector<t_mode*>(ZLK_NMODES);
    for (int i = 0; i < ZLK_NMODES; ++i) (*m_modes)[i] = nullptr;
  }
  // the start-up functions register the modes of the table: a number out of it
  // or a slot another mode holds is a fault of the kernel, not of a script
  const int i = mode->getIndice();
  if (i < 0 || i >= ZLK_NMODES) zlk_iceerror(1119, "t_cctx::registerMode", i);
  t_mode* held = (*m_modes)[i];
  if (held && held != mode && strcmp(held->getName(), mode->getName()) != 0)
    zlk_iceerror(1119, "t_cctx::registerMode", i);
  (*m_modes)[i] = mode;
  return true;
}

bool t_cctx::isValidMode(int32_t index) const {
  return m_modes && index >= 0 && index < ZLK_NMODES && (*m_modes)[index];
}

bool t_cctx::isValidMode(const char* name) const {
  if (!m_modes) return false;
  for (int i = 0; i < ZLK_NMODES; ++i)
    if ((*m_modes)[i] && strcmp((*m_modes)[i]->getName(), name) == 0) return true;
  return false;
}

// An unknown name leaves the current mode as it was and reports nothing, so callers that must tell
// use isValidMode first.
void t_cctx::setMode(const char* name) {
  if (!m_modes) return;
  for (int i = 0; i < ZLK_NMODES; ++i)
    if ((*m_modes)[i] && strcmp((*m_modes)[i]->getName(), name) == 0) {
      m_mode = i;
      return;
    }
}

// Neither form tests the table or the slot: a mode must have been registered under that number.
t_mode* t_cctx::getpMode() const { return (*m_modes)[m_mode]; }
t_mode* t_cctx::getpMode(int32_t index) const { return (*m_modes)[index]; }

void t_cctx::clean_update() {
  // The bound falls as the rate grows: a rate of 1e-4 gives 1 / sqrt(0.01) = 10. It is stored so
  // that users of the bound need no square root, and must be refreshed whenever the rate changes.
  m_clean_dmax_dbl = 1.0 / sqrt(m_cleanrateps * 100.0);
  m_cleaneps_quad = m_cleaneps;
}

void t_cctx::setTrcoef(double r) {
  // A value above 1 raises the error and keeps the old coefficient; 1 itself is accepted.
  if (r > 1) zlk_runerror(276, 1.0);
  else m_trcoef = r;
}

namespace {
const t_scscp_allowed_ops* s_scscpallowed = nullptr;
ZLK_HOOKSLOT("zlk_cctx_setscscpallowedops", s_scscpallowed);
t_cctx_troncwork_fn s_troncwork = nullptr;
ZLK_HOOKSLOT("zlk_cctx_settroncworkbuilder (troncwork)", s_troncwork);
t_cctx_trunclevel_fn s_trunclevel = nullptr;
ZLK_HOOKSLOT("zlk_cctx_settroncworkbuilder (trunclevel)", s_trunclevel);
int (*s_fracsimplify)() = nullptr;
ZLK_HOOKSLOT("zlk_cctx_setfractionsimplify", s_fracsimplify);

const t_scscp_allowed_ops& scscpallowed() { return *zlk_hooked(s_scscpallowed, "t_scscp_allowed_ops"); }
}  // namespace

void zlk_cctx_setscscpallowedops(const t_scscp_allowed_ops* ops) { s_scscpallowed = ops; }
void zlk_cctx_setfractionsimplify(int (*enabled)()) { s_fracsimplify = enabled; }

// Both functions are registered together because the level function reads the record that the
// build function makes.
void zlk_cctx_settroncworkbuilder(t_cctx_troncwork_fn build, t_cctx_trunclevel_fn level) {
  s_troncwork = build;
  s_trunclevel = level;
}

// ---- parallel decision and reset ----

// The first test that holds decides.
bool t_cctx::couldbeparallel() const {
  if (zlk_get_gcpu() == 1) return false;
  if (m_modenum == NUMQUADINT || m_modenum == NUMDBLINT) return false;
  if (m_modenum == NUMFPMP && !m_mpfr_parallel) return false;
  if (zlk_hooked(s_fracsimplify, "cdiv_simplifyisenabled")()) return false;
  return true;
}

void t_cctx::reset() {
  // Library slots are reset in place through Vreset, and empty slots are skipped.
  if (t_basicvector<t_cctx_lib*>* v = m_libcctx.get())
    for (uint64_t i = 0; i < v->getsize(); ++i)
      if ((*v)[i]) (*v)[i]->Vreset();
  startsettingcells();
  // Must go through setTronc rather than clear the pointer, so that the work record and the
  // truncation flags go with the list.
  setTronc(nullptr);
  m_trmon = nullptr;
  setPath("");
  zlk_genarbre_destroy(m_externfuncsession);
  m_externfuncsession = nullptr;
  zlk_genarbre_destroy(m_externlibsession);
  m_externlibsession = nullptr;
  setCanonVar(nullptr);
  // The display list exists only after initAffVar, and it is emptied rather than freed so that
  // setAffVar can go on using it.
  if (m_affvar) annuliste(m_affvar);
  m_trcoef = 0.1;
  setReadOptionsHistory("");
  naf_init(getNAF());
  // This tree is static, so the global identifiers disappear for every context of the process. The
  // pointer is nulled because getGlobalArbreId hands out its address.
  zlk_genarbre_destroy(m_tete_arbre_id);
  m_tete_arbre_id = nullptr;
}

int t_cctx::getTruncLevel(const t_variable* v) const {
  return zlk_hooked(s_trunclevel, "t_troncwork")(m_troncwork.get(), v);
}

// Three cases: with no record a new one is created, a borrowed one is replaced by a copy, and an
// owned one is returned as it is. Callers may therefore write the result without touching the
// parent; readers that want no copy use cgetIntModInfo.
t_intmodinfo* t_cctx::getIntModInfo() {
  if (!m_intmodinfo.get()) {
    m_intmodinfo.set(zlk_hooked(t_owned_ops<t_intmodinfo>::create, "t_intmodinfo")());
    m_intmodinfo.setOwner();
  } else if (!m_intmodinfo.isOwner()) {
    m_intmodinfo.set(zlk_hooked(t_owned_ops<t_intmodinfo>::copy, "t_intmodinfo")(m_intmodinfo.get()));
    m_intmodinfo.setOwner();
  }
  return m_intmodinfo.get();
}

stnaf* t_cctx::getNAF() {
  if (!m_naf.get()) {
    stnaf* n = new stnaf();
    // A new record is initialised before it is installed, while a borrowed one is cloned with the
    // values the parent has now.
    naf_init(n);
    m_naf.set(n);
    m_naf.setOwner();
  } else if (!m_naf.isOwner()) {
    m_naf.set(new stnaf(*m_naf.get()));
    m_naf.setOwner();
  }
  return m_naf.get();
}

// ---- conjugate pairs and display variable list ----

void t_cctx::setCanonVar(couple* list) {
  // The old list is freed and the new one taken over, so the argument must not be the list already
  // held, nor be freed by the caller.
  efface_liste_t_couple(m_canonvar);
  m_canonvar = list;
}

void t_cctx::addCanonVar(couple* list) { m_canonvar = elimine_deja_vu(m_canonvar, list, 0); }

bool t_cctx::removeCanonVar(t_variable* v) {
  // The probe is a temporary couple that serves only as a search key; it is freed whether or not a
  // match is found.
  couple* probe = cree_couple_adr(v, nullptr, v, nullptr, nullptr);
  bool found = recherche_si_deja_vu(probe, m_canonvar, 0);
  if (found) m_canonvar = efface_t_couple(probe, m_canonvar, 0);
  efface_liste_t_couple(probe);
  return found;
}

void t_cctx::initAffVar() { m_affvar = cree_liste("_affvar"); }

void t_cctx::setAffVar(couple* cells) {
  // Empties the old cells before the new ones are linked in. The list header must already exist,
  // so initAffVar has to come first.
  annuliste(m_affvar);
  m_affvar->head = cells;
}

bool t_cctx::removeAffVar(t_variable* v) {
  couple* cell = var_in_liste(v, m_affvar->head);
  if (cell) m_affvar->head = efface_t_couple(cell, m_affvar->head, 2);
  return cell != nullptr;
}

// ---- SCSCP content dictionaries ----

// A copy starts from an empty set of its own: nothing is disabled in it.
void t_cctx::SCSCP_allocate() {
  auto create = zlk_hooked(t_owned_ops<t_scscp_allowed_cd>::create, "t_scscp_allowed_cd");
  // A borrowed set is replaced, not copied. Until its first disable call a context copy therefore
  // answers from its parent's set, and from then on only from its own.
  if (!m_scscp_allowed.isOwner()) {
    m_scscp_allowed.set(create());
    m_scscp_allowed.setOwner();
  }
  if (!m_scscp_allowed.get()) m_scscp_allowed.set(create());
}

t_scscp_disable_cd* t_cctx::SCSCP_disable_cd(const char* cd) {
  SCSCP_allocate();
  return scscpallowed().disablecd(m_scscp_allowed.get(), cd);
}

t_genarbre<t_scscp_disable_symbol*>* t_cctx::SCSCP_disable_cdsymbol(const char* cd, const char* symbol) {
  SCSCP_allocate();
  return scscpallowed().disablecdsymbol(m_scscp_allowed.get(), cd, symbol);
}

bool t_cctx::SCSCP_isallowed_cd(const char* cd) const {
  const t_scscp_allowed_cd* s = m_scscp_allowed.get();
  // No set means that nothing was ever disabled, so everything is allowed and the hook is not
  // needed.
  return !s || scscpallowed().isallowedcd(s, cd);
}

bool t_cctx::SCSCP_isallowed_cdsymbol(const char* cd, const char* symbol) const {
  const t_scscp_allowed_cd* s = m_scscp_allowed.get();
  return !s || scscpallowed().isallowedcdsymbol(s, cd, symbol);
}

// ---- paths ----

// A buffer this context owns, allocated when it holds none of its own: a copy
// never writes its parent's buffer.
char* t_cctx::ownbuffer(t_owner<char>& o) {
  // The new buffer starts empty and does not take over the borrowed text, so a caller that wants
  // the parent's path must read it before calling.
  if (!(o.isOwner() && o.get())) {
    char* b = new char[PATHSIZE];
    b[0] = '\0';
    o.set(b);
    o.setOwner();
  }
  return o.get();
}

void t_cctx::zlk_cctx_setsystempath(t_owner<char>& o, const char* s) {
  char* b = ownbuffer(o);
  // Text longer than 520 characters is cut. strncpy writes no terminator when the source fills the
  // buffer, hence the explicit one on the next line.
  strncpy(b, s, PATHSIZE);
  b[PATHSIZE - 1] = '\0';
}

void t_cctx::setPathWithCwd() {
  char* b = ownbuffer(m_path);
  // One byte shorter than the path buffer to leave room for the slash: at most 519 characters, the
  // slash and the terminator make exactly 521. A longer directory makes getcwd fail and leaves the
  // path empty.
  char cwd[PATHSIZE - 1];
  if (getcwd(cwd, sizeof cwd)) snprintf(b, PATHSIZE, "%s/", cwd);
  else b[0] = '\0';
}

const char* t_cctx::getReadOptionsHistory() {
  // Unlike the writable form, this accepts a borrowed buffer, so a copy goes on showing its
  // parent's text until it writes its own.
  if (!m_readoptions_history.get()) {
    char* b = new char[PATHSIZE];
    b[0] = '\0';
    m_readoptions_history.set(b);
    m_readoptions_history.setOwner();
  }
  return m_readoptions_history.get();
}

char* t_cctx::getReadOptionsHistoryWritable() {
  // A copy gets a new empty buffer here, without the text it was borrowing.
  if (!(m_readoptions_history.isOwner() && m_readoptions_history.get())) {
    char* b = new char[PATHSIZE];
    b[0] = '\0';
    m_readoptions_history.set(b);
    m_readoptions_history.setOwner();
  }
  return m_readoptions_history.get();
}

void t_cctx::setReadOptionsHistory(const char* s) { zlk_cctx_setsystempath(m_readoptions_history, s); }

// ---- history of executed statements ----

void t_cctx::ouvre_fichier_history(const char* mode) {
  // Closing first clears the open flag, so each failure below leaves the history closed and later
  // writes do nothing.
  ferme_fichier_history();
  char name[PATHSIZE];
  // The directory and the file name are joined as they stand, so the directory must end with its
  // separator. The cast turns a negative snprintf result into a huge number, and one test catches
  // both failure and truncation.
  if ((size_t)snprintf(name, sizeof name, "%s%s", m_chemin_history, "history.zelk") >= sizeof name) {
    zlk_runerror(248, m_chemin_history, "history.zelk");
    return;
  }
  m_fichier_history = fopen(name, mode);
  if (!m_fichier_history) {
    zlk_runwarning(5);
    return;
  }
  m_history_ouvert = 1;
}

void t_cctx::ferme_fichier_history() {
  if (m_history_ouvert) {
    fclose(m_fichier_history);
    m_fichier_history = nullptr;
    m_history_ouvert = 0;
  }
}

void t_cctx::write_fichier_history(const char* text, int first, int last) {
  if (!m_history_ouvert || !m_history_write) return;
  // Both bounds are included: first 3 and last 7 write 5 bytes. A last equal to first - 1 writes
  // only the newline.
  fwrite(text + first, 1, (size_t)(last - first + 1), m_fichier_history);
  fputc('\n', m_fichier_history);
}

// ---- session objects ----

void t_cctx::addSessionObject(const char* name) {
  // A context that borrows the list passes the name up its parents until one owns it, so names
  // added inside a pushed context outlive it.
  if (!m_sessionobjects.isOwner()) {
    if (!m_parent) zlk_iceerror(1007, "t_cctx::addSessionObject()");
    m_parent->addSessionObject(name);
    return;
  }
  // The name is duplicated, and deleteSessionObjectWholeList frees it with free. addSlot's result
  // is stored back because the vector may not exist yet.
  m_sessionobjects.set(t_basicvector<char*>::addSlot(m_sessionobjects.get(), zlk_strdup(name)));
}

int t_cctx::getCountSessionObject() const {
  return m_sessionobjects.get() ? (int)m_sessionobjects.get()->getsize() : 0;
}

void t_cctx::deleteSessionObjectWholeList() {
  if (!m_sessionobjects.isOwner()) zlk_iceerror(1007, "t_cctx::deleteSessionObjectWholeList()");
  t_basicvector<char*>* v = m_sessionobjects.get();
  if (v) {
    for (uint64_t i = 0; i < v->getsize(); ++i) free((*v)[i]);
    delete v;
  }
  m_sessionobjects.set(nullptr);
}

// ---- extension-library slots ----

void t_cctx::registerlibcctx(int index, t_cctx_lib* slot) {
  // Slot numbers may arrive in any order, and the gaps are filled with null: with 3 slots, index 5
  // grows the table to 6 and nulls slots 3 to 5 before the last is set.
  t_basicvector<t_cctx_lib*>* v = m_libcctx.get();
  if (!v) {
    v = new t_basicvector<t_cctx_lib*>(index + 1);
    for (int i = 0; i <= index; ++i) (*v)[i] = nullptr;
    m_libcctx.set(v);
  } else if ((uint64_t)index >= v->getsize()) {
    uint64_t n = v->getsize();
    v->increasesize(index + 1);
    for (uint64_t i = n; i <= (uint64_t)index; ++i) (*v)[i] = nullptr;
  }
  (*v)[index] = slot;
}

// On a copy's first access each library's data is cloned through Vcopy. A library that keeps the
// base Vcopy gets a null slot, so the result may be null. The index must already have been
// registered.
t_cctx_lib* t_cctx::prepare_updatelibcctx(int index) {
  if (!m_libcctx.isOwner()) {
    const t_basicvector<t_cctx_lib*>* src = m_libcctx.get();
    t_basicvector<t_cctx_lib*>* v = nullptr;
    if (src) {
      v = new t_basicvector<t_cctx_lib*>(src->getsize());
      for (uint64_t i = 0; i < src->getsize(); ++i) (*v)[i] = (*src)[i] ? (*src)[i]->Vcopy() : nullptr;
    }
    m_libcctx.set(v);
    m_libcctx.setOwner();
  }
  return (*m_libcctx.get())[index];
}

// ---- variables, orderings and marks ----

namespace {
// One of the variable tables made ready for one more slot before any table
// changes: the table itself when the context owns it, else a copy of it (or a
// new one), held here until it is installed. A refused allocation while the
// tables are made ready leaves every one as it was.
template <class X>
struct t_readytable {
  std::unique_ptr<X> made;
  X* table;
  explicit t_readytable(t_owner<X>& o) : table(o.get()) {
    if (!o.isOwner() || !table) {
      // A copy is made only when the context owns no table; install therefore never replaces an
      // owned one.
      made.reset(table ? table->copy() : new X(0));
      table = made.get();
    }
    // The room is reserved now so that the later addSlot has nothing left to allocate.
    table->reserve(table->getsize() + 1);
  }
  // Installs the table; allocates nothing. Whether it is another object.
  bool install(t_owner<X>& o) {
    if (!made) return false;
    o.set(made.release());
    o.setOwner();
    return true;
  }
};
}  // namespace

// Every table gets its slot, or none does: the room is had first.
int32_t t_cctx::addVariable(t_variable* v) {
  // Both counts are taken before the new variable has a slot; n is also the index it receives.
  const int32_t n = m_nbvar;
  const int32_t m = getcountHomogeneousVariable();
  t_readytable<t_ordre> orders[4] = {t_readytable<t_ordre>(m_orders[0]), t_readytable<t_ordre>(m_orders[1]),
                                     t_readytable<t_ordre>(m_orders[2]), t_readytable<t_ordre>(m_orders[3])};
  t_readytable<t_varhomogvector> varhomog(m_varhomog);
  t_readytable<t_basicvector<t_variable*>> variables(m_variables);
  t_readytable<t_basicvector<int>> flagtr(m_flagtrvector);
  bool currentreplaced = false;
  for (int k = 0; k < 4; ++k) {
    if (orders[k].install(m_orders[k]) && k == m_order) currentreplaced = true;
    t_ordre::addSlot(m_orders[k].get());
    if (n > 0 && m > 0) {
      // Homogeneous variables hold the last ranks, so the new variable is moved in front of them.
      // With 5 variables of which 2 are homogeneous, it goes from the end to rank 5 - 2 + 1 = 4.
      int pos = n - m + 1;
      m_orders[k].get()->reorder(n, pos, false, m, true);
    }
  }
  // m_pOrder is a second pointer to the current ordering. When that table has been replaced by a
  // copy, it would still lead to the borrowed one.
  if (n == 0 || currentreplaced || !m_pOrder) m_pOrder = m_orders[m_order].get();
  varhomog.install(m_varhomog);
  t_basicvector<int>::addSlot(m_varhomog.get(), 0);
  variables.install(m_variables);
  t_basicvector<t_variable*>::addSlot(m_variables.get(), v);
  flagtr.install(m_flagtrvector);
  // -1 marks the variable as not truncated.
  t_basicvector<int>::addSlot(m_flagtrvector.get(), -1);
  ++m_nbvar;
  return n;
}

namespace {
// Variable tables that running copies may still read: freed with the process.
template <class T>
void retire(t_owner<T>& o) {
  // One list per table type, so the four orderings share one. Only an owned table is moved in;
  // clearing the owner flag leaves it readable here and makes the next addVariable build a copy
  // instead of writing it.
  static std::vector<std::unique_ptr<T>> retired;
  if (o.isOwner() && o.get()) retired.emplace_back(o.get());
  o.setnotOwner();
}
}  // namespace

void t_cctx::retireVariables() {
  for (auto& o : m_orders) retire(o);
  retire(m_varhomog);
  retire(m_variables);
  retire(m_flagtrvector);
}

bool t_cctx::borrowVariables(t_cctx* origin) {
  // One owned table is enough to refuse, since mixing it with the origin's could give tables of
  // different lengths. A copy that has set a truncation already owns its flags and is refused.
  if (m_varhomog.isOwner() || m_variables.isOwner() || m_flagtrvector.isOwner()) return false;
  for (const auto& o : m_orders)
    if (o.isOwner()) return false;
  for (int k = 0; k < 4; ++k) m_orders[k].set(origin->m_orders[k].get());
  // Uses this context's own ordering kind, which may differ from the origin's.
  m_pOrder = m_orders[m_order].get();
  m_varhomog.set(origin->m_varhomog.get());
  m_variables.set(origin->m_variables.get());
  m_flagtrvector.set(origin->m_flagtrvector.get());
  m_nbvar = origin->m_nbvar;
  return true;
}

// Writes the tables in place, owned or borrowed.
void t_cctx::deleteVariable(int32_t index) {
  for (auto& o : m_orders)
    if (o.get()) o.get()->removeSlot(index);
  m_varhomog.get()->removeSlot(index);
  t_basicvector<t_variable*>* vars = m_variables.get();
  vars->removeSlot(index);
  // After the removal the later variables sit one slot lower, and their stored index must follow:
  // deleting index 2 of 5 moves 3 and 4 to 2 and 3.
  for (uint64_t i = index; i < vars->getsize(); ++i) (*vars)[i]->deccctxindex();
  m_flagtrvector.get()->removeSlot(index);
  --m_nbvar;
}

void t_cctx::displayOrderIndex(int index) const {
  for (int k = 0; k < 4; ++k) printf("\t%d", (*m_orders[k].get())[index]);
  printf("\n");
}

void t_cctx::chgodval(int kind) {
  const t_ordre* o = m_orders[kind].get();
  auto f = [o](t_idcommon* id) { id->Vchgodval(o); };
  zlk_genarbre_forall(m_tete_arbre_id, f);
}

void t_cctx::reorder(const troncature* t, bool temporary, bool forced) {
  // Each variable is kept once even when several truncations name it.
  std::vector<const t_variable*> vs;
  for (; t; t = t->next)
    for (const list_variable* l = t->variables; l; l = l->next)
      if (std::find(vs.begin(), vs.end(), l->variable) == vs.end()) vs.push_back(l->variable);
  // The sort reads the present ranks, so it must finish before the first move changes them.
  std::stable_sort(vs.begin(), vs.end(), [&](const t_variable* a, const t_variable* b) { return compareOrder(a, b) < 0; });
  int pos = reorder_init(temporary);
  // pos goes by reference from one call to the next, so each variable is placed relative to the
  // ones already moved.
  for (const t_variable* v : vs) reorder(v, pos, forced);
}

bool t_cctx::reordercheck(const t_variable* v, int rank) {
  // Clamps the request: 0 or less becomes rank 1, and anything above the count becomes the "last"
  // marker. The identifiers are then reordered whether or not the variable moved.
  if (rank <= 0) rank = 1;
  else if (rank > m_nbvar) rank = t_ordre::last;
  bool r = reorder(v->getcctxindex(), rank);
  chgodval();
  return r;
}

int t_cctx::reorder_init(bool temporary) {
  // The copy becomes current first, so the changes that follow fall on it and not on the ordering
  // it was taken from.
  if (temporary) usetemporary(m_pOrder->copy());
  return m_pOrder->reorder_init();
}

// The replaced ordering is not freed: on a copy it is the parent's.
void t_cctx::usetemporary(t_ordre* o) {
  // The context takes ownership of o and will free it, so the caller must not.
  m_orders[m_order].set(o);
  m_orders[m_order].setOwner();
  m_pOrder = o;
}

bool t_cctx::reorder(int index, int& pos) { return reorder(index, pos, m_pOrder, false); }

bool t_cctx::reorder(int index, int& pos, t_ordre* o, bool forced) {
  return o->reorder(index, pos, m_varhomog.get()->isHomogeneousVariable(index), getcountHomogeneousVariable(),
                    forced);
}

void t_cctx::setmark(int index, int mark) {
  t_varhomogvector* h = m_varhomog.get();
  if ((*h)[index] == mark) return;
  // Mark 1 is homogeneous and 2 is Fourier. The mark is set before the move so that the count
  // passed to reorder already includes this variable. Only the current ordering is changed.
  if (mark == 1) h->setHomogeneousVariable(index);
  else h->setFourierVariable(index);
  int pos = t_ordre::last;
  m_pOrder->reorder(index, pos, true, h->getcountHomogeneousVariable(), true);
}

bool t_cctx::unsetmark(int index, int mark) {
  t_varhomogvector* h = m_varhomog.get();
  // A variable that does not carry this very mark is left alone, so asking to remove a Fourier
  // mark never clears a homogeneous one.
  if ((*h)[index] != mark) return false;
  if (mark == 1) h->unsetHomogeneousVariable(index);
  else h->unsetFourierVariable(index);
  int pos = t_ordre::last;
  return m_pOrder->reorder(index, pos, false, h->getcountHomogeneousVariable(), true);
}

// ---- truncation ----

void t_cctx::prepare_updateflagtrvector() {
  if (!m_flagtrvector.isOwner()) {
    m_flagtrvector.set(m_flagtrvector.get() ? m_flagtrvector.get()->copy() : nullptr);
    m_flagtrvector.setOwner();
  }
}

void t_cctx::unsetTruncatedVariables() {
  prepare_updateflagtrvector();
  t_basicvector<int>* v = m_flagtrvector.get();
  if (v)
    for (uint64_t i = 0; i < v->getsize(); ++i) (*v)[i] = -1;
}

void t_cctx::setTronc(troncature* t) {
  // With no list before or after there is nothing to clear, and a copy keeps borrowing its
  // parent's flags.
  if (!t && !m_tronc) return;
  // Only an owned work record is destroyed; a borrowed one is just dropped, because the parent
  // still uses it.
  if (m_troncwork.isOwner() && m_troncwork.get()) t_owned_ops<t_troncwork>::destroy(m_troncwork.get());
  m_troncwork.set(nullptr);
  m_troncwork.setOwner();
  // The flags are made this context's own and cleared before the builder receives them, so no mark
  // of the former list remains. The list t itself is not freed here.
  unsetTruncatedVariables();
  m_tronc = t;
  if (t) m_troncwork.set(zlk_hooked(s_troncwork, "t_troncwork")(t, m_flagtrvector.get()));
}

// Replaces the work record only: the list and the flags stay, so w must have been prepared for the
// list now in force.
void t_cctx::setTroncwork(t_troncwork* w) {
  if (m_troncwork.isOwner() && m_troncwork.get()) t_owned_ops<t_troncwork>::destroy(m_troncwork.get());
  m_troncwork.set(w);
  m_troncwork.setOwner();
}

// ---- renderer access ----

t_render* zlk_cctx_getrender(t_cctx* cctx, FILE* stream) {
  t_render* r = cctx->getRender();
  // Both output and error go to the one stream, and the renderer stays bound to it after the call.
  r->setstream(stream, stream);
  return r;
}

void zlk_cctx_consoletext_begin(t_cctx* cctx, FILE* stream) { zlk_cctx_getrender(cctx, stream)->Vconsoletext_begin(); }
void zlk_cctx_consoletext_end(t_cctx* cctx, FILE* stream) { zlk_cctx_getrender(cctx, stream)->Vconsoletext_end(); }

int zlk_cctx_format(t_cctx* cctx, FILE* stream, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  char* text = zlk_vasprintf(format, ap);
  va_end(ap);
  // The finished text is passed as an argument of "%s", so a percent sign in it is printed and not
  // read as a second format.
  const int r = zlk_cctx_getrender(cctx, stream)->Vformat("%s", text);
  free(text);
  return r;
}

int zlk_cctx_line_break(t_cctx* cctx, FILE* stream) { return zlk_cctx_getrender(cctx, stream)->Vline_break(); }

t_render* zlk_cctx_getrender(FILE* out, FILE* err) {
  // Needs a current context on the calling thread, as the pointer is used without a test.
  t_render* r = t_cctx::getLocalCctx()->getRender();
  r->setstream(out, err);
  return r;
}
