// The identifier type table: one row per type flag, each with the type's
// create and load functions and 38 two-operand columns indexed by the other
// operand's flag. Extension libraries read the rows directly, so this layout
// is shared by the kernel and every library built against it.
#pragma once
#include <cstdint>
#include <cstdio>
#include "runtime/records/modenum_type.h"
#include "runtime/objects/id_taken.h"
#include "runtime/objects/idcommon.h"
#include "runtime/hooks/zlk_positions.h"

class t_cctx;
class t_variable;
struct list_dim_tab;
struct list_elt_tab;

typedef t_idcommon* (*t_id_fA)(t_cctx*, t_idcommon*, int, t_idcommon*, int);
typedef void (*t_id_fB)(t_cctx*, const t_idcommon*, const t_idcommon*, t_idcommon*&, t_idcommon*&, t_idcommon*&);
typedef bool (*t_id_fC)(const t_idcommon*, const t_idcommon*);
typedef t_idcommon* (*t_id_fD)(const t_idcommon*, const t_idcommon*);
typedef t_idcommon* (*t_id_fE)(const t_idcommon*, const t_idcommon*, const t_idcommon*);
typedef bool (*t_id_fF)(t_cctx*, const t_idcommon*, const t_idcommon*, t_variable*, t_idcommon*&, t_idcommon*&);
typedef t_idcommon* (*t_id_fG)(const t_idcommon*, const t_idcommon*, int);
typedef t_idcommon* (*t_id_fH)(t_cctx*, t_idcommon*, const t_idcommon*, const t_idcommon*);
typedef t_idcommon* (*t_id_fI)(t_cctx*, t_idcommon*, const t_idcommon*, int, const t_idcommon*, int);
typedef t_idcommon* (*t_id_fJ)(t_cctx*, t_idcommon*, bool);
typedef t_idcommon* (*t_id_fK)(t_cctx*, t_idcommon*, int, t_idcommon*, int, t_variable*, const long long*);

typedef t_idcommon* (*t_id_fcreate)(char* name, short flag);
typedef t_idcommon* (*t_id_fcreatedim)(char* name, short flag, int ndim, list_dim_tab* dims);
typedef t_idcommon* (*t_id_fcreatesetfromdim)(short flag, t_cctx*, t_idcommon* src, bool srctemporary);
typedef t_idcommon* (*t_id_fload)(t_cctx*, FILE*, const char* filename, const char* marker);
typedef t_idcommon* (*t_id_floadF)(t_cctx*, FILE*, const char* filename);
typedef void (*t_id_faddtype)(short own, short newflag);
typedef void (*t_id_felt)(list_elt_tab*);

enum { ZLK_NBMODENUM = 8 };

struct t_id_vtable {
  t_id_fcreate create;
  t_id_fcreatedim createdim[ZLK_NBMODENUM];
  t_id_fcreatesetfromdim createsetfromdim[ZLK_NBMODENUM];
  t_id_fload load;
  t_id_floadF loadF;
  t_id_faddtype addtype;
  t_id_felt delete_elt;
  t_id_felt reset_elt;
  // the 38 columns, in this order
  t_id_fA* mul;
  t_id_fA* matrixmul;
  t_id_fA* dotmul;
  t_id_fA* extmul;
  t_id_fA* liemul;
  t_id_fA* gcd;
  t_id_fB* gcdext;
  t_id_fA* multrmon;
  t_id_fA* add;
  t_id_fA* div;
  t_id_fA* sub;
  t_id_fA* pow;
  t_id_fA* mod;
  t_id_fA* modp;
  t_id_fA* atan2;
  t_id_fC* cmpeq_bool;
  t_id_fC* cmpne_bool;
  t_id_fC* cmpgt_bool;
  t_id_fC* cmpge_bool;
  t_id_fC* cmplt_bool;
  t_id_fC* cmple_bool;
  t_id_fC* cmpand_bool;
  t_id_fC* cmpor_bool;
  t_id_fD* cmpeq;
  t_id_fD* cmpne;
  t_id_fD* cmpgt;
  t_id_fD* cmpge;
  t_id_fD* cmplt;
  t_id_fD* cmple;
  t_id_fD* cmpand;
  t_id_fD* cmpor;
  t_id_fE* cmpcondternaire;
  t_id_fF* div_euclid;
  t_id_fG* crochet_poisson;
  t_id_fH* subst;
  t_id_fI* substpow;
  t_id_fJ* convert;
  t_id_fK* resultant;
  int16_t count;     // meaningful in row 0 only
  int16_t capacity;  // rows and columns allocated; row 0 only
  int32_t stat_heading;
  int32_t stat_catalogue;
  const char* type_name;
};

// Exported data: every wrapper reads it afresh at each call.
extern t_id_vtable* g_zlk_id_vtable;

// Rows and columns id_vtable_init makes room for: the 16 fixed flags and the 20
// a start-up gives out, so that the table does not move (each move copies
// every cell) while the kernel starts.
inline constexpr short ZLK_ID_STARTCAPACITY = 36;
void id_vtable_init();
int zlk_id_getnewtypeflag();
void zlk_id_register_create(short flag, t_id_fcreate f, int stat_heading, int stat_catalogue);
void zlk_id_register_createdim(short flag, t_eModeNum mode, t_id_fcreatedim f);
void zlk_id_register_createsetfromdim(short flag, t_eModeNum mode, t_id_fcreatesetfromdim f);
t_id_vtable* zlk_id_getvtable();
void zlk_id_vtable_memorize_nbflag();
// The identifier-type initialisers in the order they run. A type that takes a
// new flag takes the next one, so this order fixes the flags, and each
// initialiser may write cells for the types before it: never reorder, add a
// new type before ZLK_IDINIT_NPOSITION. Each owner registers its own from its
// start-up function (zlk_id_register_typeinit).
enum t_id_typeinit_pos : short {
  ZLK_IDINIT_EMPTY,        // runtime: rows of the fixed flags
  ZLK_IDINIT_STRING,       // runtime
  ZLK_IDINIT_TRUNCATION,   // series
  ZLK_IDINIT_TRMONOMIAL,   // series
  ZLK_IDINIT_SERIES,       // series
  ZLK_IDINIT_CONSTANT,     // series
  ZLK_IDINIT_VARIABLE,     // runtime
  ZLK_IDINIT_ARRAY,        // numeric
  ZLK_IDINIT_VARARRAY,     // numeric
  ZLK_IDINIT_PROCARG,      // language/interp: procedure arguments
  ZLK_IDINIT_VECNUM,       // numeric: the fixed vector flags
  ZLK_IDINIT_VECFPMP,      // numeric
  ZLK_IDINIT_VECZFPMP,     // numeric
  ZLK_IDINIT_VECINTDBL,    // numeric
  ZLK_IDINIT_VECINTMP,     // numeric
  ZLK_IDINIT_VECZINTMP,    // numeric
  ZLK_IDINIT_VECRATMP,     // numeric
  ZLK_IDINIT_VECZRATMP,    // numeric
  ZLK_IDINIT_VECINTMOD,    // algebra: small residues
  ZLK_IDINIT_FILE,         // runtime
  ZLK_IDINIT_OPAQUE,       // extern
  ZLK_IDINIT_REMOTEOBJECT, // scscp
  ZLK_IDINIT_ALLOWEDHEAD,  // scscp
  ZLK_IDINIT_OPENMATH,     // scscp
  ZLK_IDINIT_FILENAME,     // runtime
  ZLK_IDINIT_SCSCPCLIENT,  // scscp
  ZLK_IDINIT_STRUCT,       // extern
  ZLK_IDINIT_POLINTMOD,    // algebra: modular polynomials
  ZLK_IDINIT_OCASCLIENT,   // programs: outside-session clients
  ZLK_IDINIT_FRACTION,     // series: rational fractions
  ZLK_IDINIT_POLRDENSE,    // polynomials
  ZLK_IDINIT_POLRSPARSE,   // polynomials
  ZLK_IDINIT_POLEVAL,      // polynomials: the fast evaluator's passes
  ZLK_IDINIT_RESULTANT,    // algebra: resultants of series and constants (no flag)
  ZLK_IDINIT_NPOSITION
};

// One initialiser per position; a position given twice, or left empty when
// they run, is an internal error (1115, 1116): only the kernel's own start-up
// functions register.
class t_id_typeinits {
 public:
  void set(t_id_typeinit_pos pos, void (*init)()) { m_init.set(pos, init); }
  void run() const;

 private:
  t_zlk_positions<void (*)(), ZLK_IDINIT_NPOSITION> m_init{"de type d'identificateur", 1115, 1116};
};
// Registered by the owner's start-up function; the kernel's start-up runs them
// once, in position order, after id_vtable_init.
void zlk_id_register_typeinit(t_id_typeinit_pos pos, void (*init)());
void zlk_id_vtable_runtypeinits();
void zlk_id_vtable_reset();
// Frees a whole table (rows 0 to count - 1).
void id_vtable_free(t_id_vtable* t);
inline int16_t zlk_id_vtable_count() { return g_zlk_id_vtable[0].count; }
// Whether flag is a registered type with a create operation of its own (the
// default cell is for flags the kernel itself never passes).
bool zlk_id_vtable_cancreate(int flag);
// Whether the kind creates objects by dimension in the numeric mode.
bool zlk_id_vtable_cancreatedim(int flag, t_eModeNum mode);
// Whether both operands of a two-operand operation have a row in the table: a
// value whose type never registered is refused (run-time error 209) instead of
// read past the table.
bool zlk_id_vtable_hasrows(const t_idcommon* a, const t_idcommon* b);
// Whether a script value is a numerical vector: its flag is one of the fixed
// vector flags or one that a vector kind marked when it registered.
bool zlk_id_isvecnum(const t_idcommon* v);
void zlk_id_register_vecnum(short flag);
// The same for vectors of real numbers (the real kinds of the fixed flags and
// those marked real when they registered).
bool zlk_id_isrealvecnum(const t_idcommon* v);
void zlk_id_register_realvecnum(short flag);

// Default cells, for classes that restore a default or build on one.
void id_vtable_default_addtype(short own, short f);
void id_vtable_default_addtype2(short row, short col);
t_idcommon* id_vtable_default_mul(t_cctx*, t_idcommon*, int, t_idcommon*, int);
t_idcommon* id_vtable_default_add(t_cctx*, t_idcommon*, int, t_idcommon*, int);
t_idcommon* id_vtable_default_sub(t_cctx*, t_idcommon*, int, t_idcommon*, int);
t_idcommon* id_vtable_default_div(t_cctx*, t_idcommon*, int, t_idcommon*, int);
t_idcommon* id_vtable_default_convert(t_cctx*, t_idcommon*, bool);

// ---- two-operand dispatch: two indexed loads and one call ----

// Temporaries are held by an owner while the operation runs: they go if the
// operation unwinds (error 436) before it dropped them.
#define ZLK_ID_FORM_A(NAME)                                                                          \
  inline t_idcommon* zlk_id_##NAME(t_cctx* cctx, t_idcommon* a, int atemp, t_idcommon* b, int btemp) { \
    t_id_fA op = g_zlk_id_vtable[a->getFlag()].NAME[b->getFlag()];                                 \
    if (!atemp && !btemp) return op(cctx, a, atemp, b, btemp);                                         \
    t_zlk_id_taken taken(atemp ? a : nullptr, btemp ? b : nullptr);                                    \
    t_idcommon* r = op(cctx, a, atemp, b, btemp);                                                      \
    taken.release();                                                                                   \
    return r;                                                                                          \
  }
ZLK_ID_FORM_A(add)
ZLK_ID_FORM_A(sub)
ZLK_ID_FORM_A(mul)
ZLK_ID_FORM_A(div)
ZLK_ID_FORM_A(pow)
ZLK_ID_FORM_A(mod)
ZLK_ID_FORM_A(modp)
ZLK_ID_FORM_A(atan2)
ZLK_ID_FORM_A(gcd)
ZLK_ID_FORM_A(dotmul)
ZLK_ID_FORM_A(extmul)
ZLK_ID_FORM_A(liemul)
ZLK_ID_FORM_A(matrixmul)
ZLK_ID_FORM_A(multrmon)
#undef ZLK_ID_FORM_A

inline t_idcommon* zlk_id_resultant(t_cctx* cctx, t_idcommon* a, int atemp, t_idcommon* b, int btemp,
                                    t_variable* v, const long long* n) {
  return g_zlk_id_vtable[a->getFlag()].resultant[b->getFlag()](cctx, a, atemp, b, btemp, v, n);
}
inline void zlk_id_gcdext(t_cctx* cctx, const t_idcommon* a, const t_idcommon* b, t_idcommon*& r1,
                          t_idcommon*& r2, t_idcommon*& r3) {
  g_zlk_id_vtable[a->getFlag()].gcdext[b->getFlag()](cctx, a, b, r1, r2, r3);
}
inline bool zlk_id_div_euclid(t_cctx* cctx, const t_idcommon* a, const t_idcommon* b, t_variable* v,
                              t_idcommon*& q, t_idcommon*& r) {
  return g_zlk_id_vtable[a->getFlag()].div_euclid[b->getFlag()](cctx, a, b, v, q, r);
}

#define ZLK_ID_CMP(NAME)                                                           \
  template <class R>                                                               \
  R zlk_id_##NAME(const t_idcommon* a, const t_idcommon* b);                       \
  template <>                                                                      \
  inline bool zlk_id_##NAME<bool>(const t_idcommon* a, const t_idcommon* b) {      \
    return g_zlk_id_vtable[a->getFlag()].NAME##_bool[b->getFlag()](a, b);          \
  }                                                                                \
  template <>                                                                      \
  inline t_idcommon* zlk_id_##NAME<t_idcommon*>(const t_idcommon* a, const t_idcommon* b) { \
    return g_zlk_id_vtable[a->getFlag()].NAME[b->getFlag()](a, b);                 \
  }
ZLK_ID_CMP(cmpeq)
ZLK_ID_CMP(cmpne)
ZLK_ID_CMP(cmpgt)
ZLK_ID_CMP(cmpge)
ZLK_ID_CMP(cmplt)
ZLK_ID_CMP(cmple)
ZLK_ID_CMP(cmpand)
ZLK_ID_CMP(cmpor)
#undef ZLK_ID_CMP

// The condition's flag plays no part in the lookup.
inline t_idcommon* zlk_id_cmpcondternaire(const t_idcommon* cond, const t_idcommon* a, const t_idcommon* b) {
  return g_zlk_id_vtable[a->getFlag()].cmpcondternaire[b->getFlag()](cond, a, b);
}
inline t_idcommon* zlk_id_crochet_poisson(const t_idcommon* a, const t_idcommon* b, int variant) {
  return g_zlk_id_vtable[a->getFlag()].crochet_poisson[b->getFlag()](a, b, variant);
}
inline t_idcommon* zlk_id_subst(t_cctx* cctx, t_idcommon* o, const t_idcommon* oldv, const t_idcommon* newv) {
  return g_zlk_id_vtable[o->getFlag()].subst[newv->getFlag()](cctx, o, oldv, newv);
}
inline t_idcommon* zlk_id_substpow(t_cctx* cctx, t_idcommon* o, const t_idcommon* oldv, int n,
                                   const t_idcommon* newv, int m) {
  return g_zlk_id_vtable[o->getFlag()].substpow[newv->getFlag()](cctx, o, oldv, n, newv, m);
}
inline t_idcommon* zlk_id_convert(int target, t_cctx* cctx, t_idcommon* src, bool srctemp) {
  return g_zlk_id_vtable[target].convert[src->getFlag()](cctx, src, srctemp);
}
