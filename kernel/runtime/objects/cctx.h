// The computation context: every interpreter and numeric setting, held per
// thread as the current context. Copies borrow their parent's owned members
// and copy one only when they first write it.
//
// Getters on inner-loop paths (modes, orderings, truncation marks, current
// context) are single inline loads with no check.
#pragma once
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include "runtime/records/modenum_type.h"
#include "runtime/records/varhomogvector.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/containers/zlk_owner.h"
#include "runtime/containers/zlk_vector.h"
#include "runtime/records/ordre.h"

class t_idcommon;
class t_variable;
class t_render;
class t_mode;
class t_troncwork;
class t_intmodinfo;
class t_scscp_allowed_cd;
class t_scscp_disable_cd;
class t_scscp_disable_symbol;
template <class T>
class t_genarbre;
class t_list_privatefileid;
class t_macro_user;
class t_macrostl;
class t_externfunc_polymorphic_base;
class t_externlib_base;
struct troncature;
struct troncmon;
struct couple;
struct liste;
struct stnaf;
struct elt_runpile;
struct coef;
struct SCSCP_stFileclient;
struct SCSCP_omnode_t;
struct SCSCP_status;
template <class T>
class t_genarbre;

enum t_eENDIAN : int32_t { ZLK_LITTLE_ENDIAN = 1, ZLK_BIG_ENDIAN = 2 };
// Display styles ("_affdist"); the numbers are the script's and the files'.
enum t_eAFFDIST : int32_t {
  eaffdist_factorized = 0,      // the kind prints the whole coefficient
  eaffdist_distributed = 1,     // term by term on one line
  eaffdist_rows = 2,            // term by term, a table row each
  eaffdist_cosine = 3,          // by cosines and sines
  eaffdist_cosinerows = 4,      // by cosines and sines, a table row each
  eaffdist_cosinecolumns = 5,   // as rows, the angle in a column of its own
  eaffdist_semidist = 6,        // grouped by the display variables
  eaffdist_semidistrows = 7,    // grouped, each term of a group a row
  eaffdist_semidistgroups = 8,  // grouped, each group a row
  eaffdist_last = eaffdist_semidistgroups
};
inline bool zlk_affdist_valid(int style) { return style >= eaffdist_factorized && style <= eaffdist_last; }
// The styles that lay a TeX display out as an array, one term a row.
inline bool zlk_affdist_texarray(int style) {
  return style == eaffdist_rows || style == eaffdist_cosinerows || style == eaffdist_cosinecolumns ||
         style == eaffdist_semidistrows;
}
// The styles grouped by the display variables.
inline bool zlk_affdist_semidist(int style) { return style >= eaffdist_semidist && style <= eaffdist_semidistgroups; }

// The representation modes ("_mode"), one row a mode: its name, its number (its
// slot in a context's table of modes, below ZLK_NMODES) and the folder whose
// start-up registers it: sparse, dense, dense in homogeneous blocks, and the
// dense and sparse series over numeric polynomials. A new mode takes a free
// number here; the build stops on a number taken twice or past the table, and
// registering a second mode in a taken slot is an internal error.
#define ZLK_MODES(X)    \
  X(POLY, 2, series)    \
  X(POLP, 3, series)    \
  X(POLH, 4, blocks)    \
  X(POLPV, 5, polynomials) \
  X(POLYV, 6, polynomials)
enum t_eMODE : int32_t {
#define ZLK_MODE_ENUM(NAME, NUMBER, OWNER) ZLK_MODE_##NAME = NUMBER,
  ZLK_MODES(ZLK_MODE_ENUM)
#undef ZLK_MODE_ENUM
};
inline constexpr int ZLK_NMODES = 10;
namespace zlk_modes_detail {
constexpr bool distinct() {
  const int numbers[] = {
#define ZLK_MODE_NUMBER(NAME, NUMBER, OWNER) NUMBER,
      ZLK_MODES(ZLK_MODE_NUMBER)
#undef ZLK_MODE_NUMBER
  };
  for (int a : numbers) {
    if (a < 0 || a >= ZLK_NMODES) return false;
    int same = 0;
    for (int b : numbers) same += a == b;
    if (same != 1) return false;
  }
  return true;
}
static_assert(distinct(), "two representation modes share a number, or one is past the table of modes");
}  // namespace zlk_modes_detail
// The name a script gives a mode ("_mode = POLPV"), nullptr for a number that
// is no mode.
constexpr const char* zlk_mode_name(int mode) {
#define ZLK_MODE_NAME(NAME, NUMBER, OWNER) \
  if (mode == NUMBER) return #NAME;
  ZLK_MODES(ZLK_MODE_NAME)
#undef ZLK_MODE_NAME
  return nullptr;
}

// Byte order of this machine.
t_eENDIAN zlk_getendian();

// Per-library data that an extension library attaches to a context.
// What the context needs of objects that higher layers define: the SCSCP
// layer's allow-list of content dictionaries and the series layer's prepared
// truncation. Both register these at start-up, together
// with the objects' t_owned_ops.
// The disable operations give back the record of the dictionary and the tree
// node of the symbol.
struct t_scscp_allowed_ops {
  t_scscp_disable_cd* (*disablecd)(t_scscp_allowed_cd* s, const char* cd);
  t_genarbre<t_scscp_disable_symbol*>* (*disablecdsymbol)(t_scscp_allowed_cd* s, const char* cd, const char* symbol);
  bool (*isallowedcd)(const t_scscp_allowed_cd* s, const char* cd);
  bool (*isallowedcdsymbol)(const t_scscp_allowed_cd* s, const char* cd, const char* symbol);
};
void zlk_cctx_setscscpallowedops(const t_scscp_allowed_ops* ops);
// The prepared form of a truncation list, for the truncated-variable flags,
// and the level it gives a truncated variable.
typedef t_troncwork* (*t_cctx_troncwork_fn)(const troncature* t, t_basicvector<int>* flags);
typedef int (*t_cctx_trunclevel_fn)(const t_troncwork* w, const t_variable* v);
void zlk_cctx_settroncworkbuilder(t_cctx_troncwork_fn build, t_cctx_trunclevel_fn level);
// Whether rules for simplifying rational fractions are in force (they keep a
// computation sequential), as the fraction layer registers it at start-up.
void zlk_cctx_setfractionsimplify(int (*enabled)());

class t_cctx_lib {
 public:
  virtual ~t_cctx_lib() {}
  virtual void Vreset() {}
  virtual t_cctx_lib* Vcopy() const { return nullptr; }
};

class t_cctx {
 public:
  enum { PATHSIZE = 521 };  // path buffers: 520 characters and the terminator

  t_cctx();
  ~t_cctx();
  t_cctx(const t_cctx&) = delete;
  t_cctx& operator=(const t_cctx&) = delete;

  // ---- current context of the calling thread ----
  static t_cctx* getLocalCctx() { return s_privatecctx; }
  static void setLocalCctx(t_cctx* c) { s_privatecctx = c; }
  void pushLocalCctx(t_cctx* parent);
  void pushLocalCctx() { pushLocalCctx(getLocalCctx()); }
  void pushandcopyLocalCctx(t_cctx* c);
  t_cctx* copyfrom(t_cctx* c);
  void popLocalCctx() { setLocalCctx(m_parent); }
  t_cctx* getParent() const { return m_parent; }
  // The context this one was copied from, through every copy: the one whose
  // tables the copies share (itself when it is no copy).
  t_cctx* getOrigin() { return m_origin ? m_origin : this; }

  // ---- process-wide state reached through the context ----
  static t_genarbre<t_idcommon*>** getGlobalArbreId() { return &m_tete_arbre_id; }
  static t_genarbre<t_idcommon*>** getpGlobalArbreId() { return &m_tete_arbre_id; }
  static void setError(bool b) { zlk_seterrorflag(b ? 1 : 0); }
  static bool haveError() { return zlk_errorflag() != 0; }
  // The block tables' budget (MiB) lives with its owner, which registers the
  // cell at start-up.
  static unsigned long long getHomog_Mem() { return *s_homog_mem; }
  static void setHomog_Mem(unsigned long long m) { *s_homog_mem = m; }
  static void registerHomog_Mem(unsigned long long* cell) { s_homog_mem = cell; }
  static void setcouldbeparallel();
  static bool getmpfrparallel() { return m_mpfr_parallel; }

  // ---- parallel decision ----
  bool couldbeparallel() const;
  bool couldbedistribute() const { return !m_tronc && !m_trmon && !m_canonvar; }

  // ---- numeric settings ----
  t_eModeNum getModenum() const { return m_modenum; }
  // The numeric mode of ctx, else of the calling thread's context; doubles for
  // a thread without one.
  static t_eModeNum modenumof(const t_cctx* ctx) {
    if (!ctx) ctx = getLocalCctx();
    return ctx ? ctx->getModenum() : NUMDBL;
  }
  void setModenum(t_eModeNum m) {
    m_modenum = m;
    cst_destroy();
  }
  int32_t getModenumPrec() const { return m_modenum_prec; }
  void setModenumPrec(int32_t digits);
  // The bits of a decimal precision: digits / log10(2), truncated.
  static int32_t bitsofdigits(int32_t digits) { return (int32_t)(digits / 0.3010299956639812); }
  int32_t getMpfrBitPrecision() const { return m_mpfr_bitprec; }
  void setMpfrBitPrecision(int32_t bits) { m_mpfr_bitprec = bits; }

  // ---- representation modes ----
  int32_t getMode() const { return m_mode; }
  void setMode(int32_t index) { m_mode = index; }
  void setMode(const char* name);
  bool registerMode(t_mode* mode);
  bool isValidMode(int32_t index) const;
  bool isValidMode(const char* name) const;
  t_mode* getpMode() const;
  // The registered mode of that index (isValidMode tells whether there is one).
  t_mode* getpMode(int32_t index) const;

  // ---- cleaning ----
  int32_t getCleanflag() const { return m_cleanflag; }
  void setCleanflag(int32_t f) { m_cleanflag = f; }
  double getCleanrateps() const { return m_cleanrateps; }
  void setCleanrateps(double v) {
    m_cleanrateps = v;
    clean_update();
  }
  double getCleaneps() const { return m_cleaneps; }
  void setCleaneps(double v) {
    m_cleaneps = v;
    clean_update();
  }
  double getClean_dmax_dbl() const { return m_clean_dmax_dbl; }
  double getCleaneps_quad() const { return m_cleaneps_quad; }
  void clean_update();

  double getTrcoef() const { return m_trcoef; }
  void setTrcoef(double r);

  // ---- settings given a start value in the table of words ----
  // One cell a setting, numbered by the table (words_cells.inc, made from
  // language/frontend/words.txt): a new setting needs no field here. Copied with
  // the context, set to the start values at start and at reset.
  union t_settingcell {
    int32_t i;
    double d;
    bool b;
    uint64_t z;
  };
  static constexpr int SETTINGCELLS = 16;
  t_settingcell& settingcell(int n) { return m_settingcells[n]; }
  const t_settingcell& settingcell(int n) const { return m_settingcells[n]; }

  // ---- plain settings ----
  int32_t getHomog_Compact() const { return m_homog_compact; }
  void setHomog_Compact(int32_t v) { m_homog_compact = v; }
  int32_t getIntegNum() const { return m_integnum; }
  void setIntegNum(int32_t v) { m_integnum = v; }
  t_eENDIAN getEndian() const { return m_endian; }
  void setEndian(t_eENDIAN e) { m_endian = e; }
  bool isEndian_byteordernative() const { return m_endian == zlk_getendian(); }
  bool getTimeDisplay() const { return m_time; }
  void setTimeDisplay(bool b) { m_time = b; }
  bool disable_TimeDisplay() {
    bool b = m_time;
    m_time = false;
    return b;
  }
  void reenable_TimeDisplay(bool b) { m_time = b; }
  bool getInfoDisplay() const { return m_info; }
  void setInfoDisplay(bool b) { m_info = b; }
  bool getCommentDisplay() const { return m_comment; }
  void setCommentDisplay(bool b) { m_comment = b; }
  bool getLink() const { return m_link; }
  void setLink(bool b) { m_link = b; }
  int32_t getEcho() const { return m_echo; }
  void setEcho(int32_t v) { m_echo = v; }
  int32_t disable_Echo() {
    int32_t v = m_echo;
    m_echo = 0;
    return v;
  }
  void reenable_Echo(int32_t v) { m_echo = v; }
  int32_t getAffc() const { return m_affc; }
  void setAffc(int32_t v) { m_affc = v; }
  t_eAFFDIST getAffdist() const { return m_affdist; }
  void setAffdist(t_eAFFDIST v) { m_affdist = v; }
  int32_t getReadOptions() const { return m_readoptions; }
  void setReadOptions(int32_t v) { m_readoptions = v; }
  int32_t getAffHomog() const { return m_affhomog; }
  void setAffHomog(int32_t v) { m_affhomog = v; }
  int32_t* getpAffHomog() { return &m_affhomog; }
  int32_t getAssignVar() const { return m_assignvar; }
  void setAssignVar(int32_t v) { m_assignvar = v; }
  int32_t* getpAssignVar() { return &m_assignvar; }
  bool getStopLoop() const { return m_stoploop; }
  // A quit that gives the session's status ends the session wherever it runs:
  // no loop, procedure or file that ends clears its stop.
  void setStopLoop(bool b) { m_stoploop = b || m_quitstatus >= 0; }
  // The status a quit statement asked for, -1 when none did.
  int32_t getQuitStatus() const { return m_quitstatus; }
  void setQuitStatus(int32_t v) { m_quitstatus = v; }
  t_variable* getVareps() const { return m_vareps; }
  void setVareps(t_variable* v) { m_vareps = v; }
  t_render* getRender() { return m_render; }
  const t_render* getRender() const { return m_render; }
  void setRender(t_render* r) { m_render = r; }
  // The series that the statement's result replaces, set while its last
  // operation runs: a product past every check it can fail may free the old
  // value before it builds the new one. Taken once; copies start without it.
  void setSpareTarget(t_idcommon* o) { m_sparetarget = o; }
  t_idcommon* takeSpareTarget() {
    t_idcommon* o = m_sparetarget;
    m_sparetarget = nullptr;
    return o;
  }
  t_idcommon* getPrivateSessionOcas() const { return m_privatesessionocas; }
  void setPrivateSessionOcas(t_idcommon* o) { m_privatesessionocas = o; }
  bool isenable_OpenMPrun() const { return m_openmprun; }
  void enable_OpenMPrun(bool b) { m_openmprun = b; }
  void disable_OpenMPrun() { m_openmprun = false; }
  unsigned long long getlen_id() const { return m_len_id; }
  void setlen_id(unsigned long long n) {
    if (n > m_len_id) m_len_id = n;
  }
  // Conjugate pairs and the display variable list are shared with copies:
  // only the context that set them replaces or frees them.
  couple* getCanonVar() const { return m_canonvar; }
  void setCanonVar(couple* list);
  void addCanonVar(couple* list);
  bool removeCanonVar(t_variable* v);
  liste* getAffVar() const { return m_affvar; }
  void initAffVar();
  void setAffVar(couple* cells);
  bool removeAffVar(t_variable* v);
  // The frequency-analysis settings, made this context's own on first access.
  stnaf* getNAF();
  t_list_privatefileid* getPrivateFileId() const { return m_privatefileid; }
  // The interpreter makes and frees the list; copies of the context borrow it.
  void setPrivateFileId(t_list_privatefileid* list) { m_privatefileid = list; }
  elt_runpile** getRunPile() { return &m_runpile; }
  t_genarbre<t_macro_user*>** getMacro() { return &m_macro; }
  t_genarbre<t_macrostl*>** getMacroSTL() { return &m_macrostl; }
  t_genarbre<t_macrostl*>* const* getMacroSTL() const { return &m_macrostl; }
  t_genarbre<t_externfunc_polymorphic_base*>** getExternFuncSTL() { return &m_externfuncstl; }
  t_genarbre<t_externfunc_polymorphic_base*>* const* getExternFuncSTL() const { return &m_externfuncstl; }
  t_genarbre<t_externfunc_polymorphic_base*>** getExternFuncSession() { return &m_externfuncsession; }
  t_genarbre<t_externlib_base*>** getExternLibSession() { return &m_externlibsession; }
  const t_intmodinfo* cgetIntModInfo() const { return m_intmodinfo.get(); }
  // The modular setting, made this context's own on first access.
  t_intmodinfo* getIntModInfo();

  // ---- paths and history ----
  void setPath(const char* s) { zlk_cctx_setsystempath(m_path, s); }
  void setPathWithCwd();
  const char* getPath() const { return m_path.get(); }
  void setUserLibraryPath(const char* s) { zlk_cctx_setsystempath(m_userlibrarypath, s); }
  const char* getUserLibraryPath() const { return m_userlibrarypath.get(); }
  const char* getReadOptionsHistory();
  char* getReadOptionsHistoryWritable();
  void setReadOptionsHistory(const char* s);
  const char* get_chemin_history() const { return m_chemin_history; }
  char* get_chemin_history() { return m_chemin_history; }
  void ouvre_fichier_history(const char* mode);
  void ferme_fichier_history();
  void write_fichier_history(const char* text, int first, int last);
  int32_t is_history_ouvert() const { return m_history_ouvert; }
  bool disable_write_history() {
    bool b = m_history_write != 0;
    m_history_write = 0;
    return b;
  }
  void reenable_write_history(bool b) { m_history_write = b ? 1 : 0; }

  // ---- session objects (SCSCP server) ----
  void addSessionObject(const char* name);
  int getCountSessionObject() const;
  const char* getSessionObject(int i) const { return (*m_sessionobjects.get())[i]; }
  void deleteSessionObjectWholeList();

  // ---- SCSCP content dictionaries disabled for clients ----
  void SCSCP_allocate();
  t_scscp_disable_cd* SCSCP_disable_cd(const char* cd);
  t_genarbre<t_scscp_disable_symbol*>* SCSCP_disable_cdsymbol(const char* cd, const char* symbol);
  bool SCSCP_isallowed_cd(const char* cd) const;
  bool SCSCP_isallowed_cdsymbol(const char* cd, const char* symbol) const;
  t_scscp_allowed_cd* getSCSCP_allowed_cd() { return m_scscp_allowed.get(); }

  // ---- extension-library slots ----
  void registerlibcctx(int index, t_cctx_lib* slot);
  t_cctx_lib* prepare_updatelibcctx(int index);

  // ---- constant cache: i, -i, 1, -1 in this context's numeric mode ----
  // The cells belong to this instance; callers neither free nor change them.
  coef* getI();
  coef* getnegI();
  coef* get1();
  coef* getneg1();
  void cst_destroy();
  void cst_setnull() { m_cstI = m_cstnegI = m_cst1 = m_cstneg1 = nullptr; }

  // ---- variables, orderings and marks ----
  int32_t addVariable(t_variable* v);
  // Registers v while copies of this context may be running and borrowing
  // its variable tables: new tables replace the old ones, which stay
  // readable until the process ends, and copies are taken under the same
  // lock. A borrowing copy (this context's or another's) then sees v once
  // it calls borrowVariables.
  template <class F>
  static auto withSharedVariables(F f) {
    std::lock_guard<std::mutex> hold(sharedvariableslock());
    return f();
  }
  // Under withSharedVariables: the tables the next addVariable writes are new.
  void retireVariables();
  // Under withSharedVariables: a copy that still borrows its variable tables
  // takes the origin's current ones; false when it owns tables of its own.
  bool borrowVariables(t_cctx* origin);
  void deleteVariable(int32_t index);
  int32_t getVariableCount() const { return m_nbvar; }
  t_variable* getVariable(int32_t index) const { return (*m_variables.get())[index]; }

  t_ordre* getpOrder() { return m_pOrder; }
  const t_ordre* getpOrder() const { return m_pOrder; }
  t_ordre* getpOrder(int kind) { return m_orders[kind].get(); }
  const t_ordre* getpOrder(int kind) const { return m_orders[kind].get(); }
  t_ordre::eordre getOrder() const { return m_order; }
  template <class V>
  int getOrder(const V* v) const {
    return (*m_pOrder)[v->getcctxindex()];
  }
  void setOrder(t_ordre::eordre kind) {
    m_order = kind;
    m_pOrder = m_orders[kind].get();
  }
  void copyOrder(t_ordre::eordre kind) { m_orders[kind].get()->copyFrom(m_pOrder); }
  int compareOrder(int a, int b) const {
    const int ra = (*m_pOrder)[a], rb = (*m_pOrder)[b];
    return ra == rb ? 0 : (ra < rb ? -1 : 1);
  }
  template <class V>
  int compareOrder(const V* a, const V* b) const {
    return compareOrder(a->getcctxindex(), b->getcctxindex());
  }
  template <class V>
  void displayOrder(const V* v) const {
    displayOrderIndex(v->getcctxindex());
  }
  void displayOrderIndex(int index) const;

  // Reorders the value of every global identifier by that kind's ordering.
  void chgodval(int kind);
  void chgodval() { chgodval(m_order); }
  int reorder_init(bool temporary);
  // The truncation's variables take the first ranks, among themselves in the
  // order they have (that of the products' budgets); forced: a homogeneous
  // variable too.
  void reorder(const troncature* t, bool temporary, bool forced = false);
  // Moves the variable to a rank clamped to 1 .. count and reorders every
  // global identifier.
  bool reordercheck(const t_variable* v, int rank);
  void usetemporary(t_ordre* o);
  bool reorder(int index, int& pos);
  bool reorder(int index, int& pos, t_ordre* o, bool forced);
  template <class V>
  bool reorder(const V* v, int& pos, bool forced) {
    return reorder(v->getcctxindex(), pos, m_pOrder, forced);
  }
  template <class V>
  bool reorder(const V* v, int& pos, t_ordre* o, bool forced) {
    return reorder(v->getcctxindex(), pos, o, forced);
  }

  template <class V>
  bool isHomogeneousVariable(const V* v) const {
    return m_varhomog.get()->isHomogeneousVariable(v->getcctxindex());
  }
  template <class V>
  bool isFourierVariable(const V* v) const {
    return m_varhomog.get()->isFourierVariable(v->getcctxindex());
  }
  template <class V>
  bool isLeafVariable(const V* v) const {
    return m_varhomog.get()->isLeafVariable(v->getcctxindex());
  }
  int32_t getcountHomogeneousVariable() const {
    const t_varhomogvector* h = m_varhomog.get();
    return h ? h->getcountHomogeneousVariable() : 0;
  }
  template <class V>
  void setHomogeneousVariable(const V* v) {
    setmark(v->getcctxindex(), 1);
  }
  template <class V>
  bool unsetHomogeneousVariable(const V* v) {
    return unsetmark(v->getcctxindex(), 1);
  }
  template <class V>
  void setFourierVariable(const V* v) {
    setmark(v->getcctxindex(), 2);
  }
  template <class V>
  bool unsetFourierVariable(const V* v) {
    return unsetmark(v->getcctxindex(), 2);
  }

  // ---- truncation ----
  troncature* getTronc() const { return m_tronc; }
  void setTronc(troncature* t);
  troncmon* getTrmon() const { return m_trmon; }
  void setTrmon(troncmon* t) { m_trmon = t; }
  const t_troncwork* getTroncwork() const { return m_troncwork.get(); }
  // Gives this context a work record of its own for the same list, owned (a
  // copy whose budgets part of a result has already taken).
  void setTroncwork(t_troncwork* w);
  // The truncation level of a truncated variable under the current list.
  int getTruncLevel(const t_variable* v) const;
  bool isTruncatedVariable(int index) const { return (*m_flagtrvector.get())[index] != -1; }
  template <class V>
  bool isTruncatedVariable(const V* v) const {
    return isTruncatedVariable(v->getcctxindex());
  }
  template <class V>
  void setTruncatedVariable(const V* v) {
    (*m_flagtrvector.get())[v->getcctxindex()] = 1;
  }
  template <class V>
  void unsetTruncatedVariable(const V* v) {
    (*m_flagtrvector.get())[v->getcctxindex()] = -1;
  }
  void unsetTruncatedVariables();
  void prepare_updateflagtrvector();

  // Restores the settings a script may change (the "reset" command).
  void reset();

 private:
  static std::mutex& sharedvariableslock();
  static void zlk_cctx_setsystempath(t_owner<char>& o, const char* s);
  static char* ownbuffer(t_owner<char>& o);
  void setmark(int index, int mark);
  void startsettingcells();
  bool unsetmark(int index, int mark);

  // initial-exec: read without a call, the library being loaded with the program
  static inline thread_local t_cctx* s_privatecctx __attribute__((tls_model("initial-exec"))) = nullptr;
  static t_genarbre<t_idcommon*>* m_tete_arbre_id;
  static bool m_mpfr_parallel;
  static unsigned long long* s_homog_mem;

  // Members in declaration order; copies are made bit for bit.
  // The settings given a start value and a member of their own in the table
  // of words (words_fields.inc, made from language/frontend/words.txt): set to
  // their start values at start and at reset.
#define ZLK_SETTING_FIELD(type, name) type name;
#include "words_fields.inc"
  troncature* m_tronc;
  troncmon* m_trmon;
  t_ordre* m_pOrder;
  int32_t m_nbvar;
  couple* m_canonvar;
  liste* m_affvar;
  char m_chemin_history[PATHSIZE];
  int32_t m_history_ouvert;
  int32_t m_history_write;
  FILE* m_fichier_history;
  t_owner<char> m_readoptions_history;
  t_genarbre<t_macro_user*>* m_macro;
  t_genarbre<t_macrostl*>* m_macrostl;
  t_genarbre<t_externfunc_polymorphic_base*>* m_externfuncstl;
  t_genarbre<t_externfunc_polymorphic_base*>* m_externfuncsession;
  t_genarbre<t_externlib_base*>* m_externlibsession;
  t_owner<t_varhomogvector> m_varhomog;
  t_owner<t_basicvector<t_variable*>> m_variables;
  t_owner<t_basicvector<int>> m_flagtrvector;
  t_owner<t_troncwork, t_owned_delete<t_troncwork>> m_troncwork;
  t_owner<t_basicvector<char*>> m_sessionobjects;
  t_owner<t_basicvector<t_cctx_lib*>> m_libcctx;
  t_owner<t_scscp_allowed_cd, t_owned_delete<t_scscp_allowed_cd>> m_scscp_allowed;
  t_list_privatefileid* m_privatefileid;
  t_owner<t_ordre> m_orders[4];
  t_owner<char> m_path;
  t_owner<char> m_userlibrarypath;
  int32_t m_mpfr_bitprec;
  t_render* m_render;
  t_basicvector<t_mode*>* m_modes;
  coef* m_cstI;
  coef* m_cstnegI;
  coef* m_cst1;
  coef* m_cstneg1;
  t_cctx* m_parent;
  t_cctx* m_origin;
  elt_runpile* m_runpile;
  double m_clean_dmax_dbl;
  double m_cleaneps_quad;
  unsigned long long m_len_id;
  double m_trcoef;
  t_variable* m_vareps;
  t_owner<stnaf> m_naf;
  t_owner<t_intmodinfo, t_owned_delete<t_intmodinfo>> m_intmodinfo;
  bool m_stoploop;
  int32_t m_quitstatus = -1;
  bool m_openmprun;
  t_idcommon* m_privatesessionocas;
  t_idcommon* m_sparetarget = nullptr;
  t_settingcell m_settingcells[SETTINGCELLS];
};

// The settings a remote kernel needs, as 19 OpenMath objects; 1 when all were
// written, 0 at the first failed write.
int zlk_cctx_export_openmath(SCSCP_stFileclient** stream, t_cctx* cctx, SCSCP_status* status);
// Reads the 19 objects and applies them; false, with nothing changed and the
// cursor where it was, when one cannot be read.
bool zlk_cctx_import_openmath(SCSCP_omnode_t*& node, t_cctx* cctx);
// The same in two steps, for a receiver that applies one peer's settings to
// many contexts: the objects read and checked (false as above), then applied.
struct t_cctx_sent {
  int modenum, prec, mode, cleanflag, compact, integnum, endian, time, info, comment, echo, affc, affdist, bits,
      readoptions;
  double rateps, eps;
  std::string path, readhistory;
};
bool zlk_cctx_read_openmath(SCSCP_omnode_t*& node, t_cctx_sent& sent);
void zlk_cctx_apply(const t_cctx_sent& sent, t_cctx* cctx);

// The context's renderer bound to the stream.
t_render* zlk_cctx_getrender(t_cctx* cctx, FILE* stream);
// The current context's renderer bound to the two streams.
t_render* zlk_cctx_getrender(FILE* out, FILE* err);
// Brackets text written straight on the stream (a formatted message) for the
// context's renderer.
void zlk_cctx_consoletext_begin(t_cctx* cctx, FILE* stream);
void zlk_cctx_consoletext_end(t_cctx* cctx, FILE* stream);
// A catalogue format and its arguments written through the context's renderer
// for the stream (its Vformat), for values that need no other renderer call.
int zlk_cctx_format(t_cctx* cctx, FILE* stream, const char* format, ...);
int zlk_cctx_line_break(t_cctx* cctx, FILE* stream);

