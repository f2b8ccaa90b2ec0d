// Syntax-tree nodes, their child lists and child items, and their builders.
// A tree is plain data: free functions switch on the node kind and the item tags.
#pragma once
#include <cstdint>
#include "runtime/errors/errors.h"

// The node kinds, made from the table of words: a source that names one
// includes "treeabs_kinds.h", so that a word added rebuilds only those.
enum etreeabs : int32_t;

class t_idcommon;
class t_tree_stmt;

// Item tags. The values travel in the OpenMath form of trees.
enum eparaabs : uint32_t {
  ep_empty = 0x3fffffff,           // fresh item; also ends (tag, value) sequences
  ep_tree = 0x40000000,            // treeabs*, owned, may be null
  ep_stmt = 0x40000001,            // statement object, owned
  ep_char = 0x40000002,            // owned object (a string object made from a text)
  ep_BOOL = 0x40000003,            // 32-bit truth value
  ep_int = 0x40000004,             // 32-bit integer
  ep_modenum = 0x40000005,         // numeric mode
  ep_graph = 0x40000006,           // plotting program
  ep_interpol = 0x40000007,        // interpolation kind
  ep_opaque = 0x40000008,          // builder input "object"; stored as ep_char
  ep_moveableopaque = 0x40000009,  // object the evaluator takes; may be null
};

struct treeabs;

struct paraabs {
  eparaabs tag;
  union {
    treeabs* tree;
    t_tree_stmt* stmt;
    t_idcommon* obj;
    int32_t i;
    uint64_t raw;
  } u;
};

struct lparaabs {
  paraabs* item;
  lparaabs* next;
};

// Flag bits of a node.
constexpr uint8_t TREE_BLOCK = 1;       // cells and items live inside the node's allocation
constexpr uint8_t TREE_OPTFLAG1 = 2;    // set by the tree optimiser on statement lists
constexpr uint8_t TREE_OPTFLAG2 = 4;
constexpr uint8_t TREE_SMALLINT = 8;    // an integer literal whose digits give `literal`

struct treeabs {
  uint64_t size;         // 48 for list layout, 80 + 32 * n for block layout
  lparaabs* children;    // head of the child list, positions counted from 1
  t_tree_loc loc;
  etreeabs kind;
  uint8_t flags;
  int32_t literal;  // with TREE_SMALLINT: the value, read at every run without its text
};
static_assert(sizeof(treeabs) == 48);

constexpr uint64_t TREE_LISTSIZE = 48;
inline uint64_t treen_size(int count) { return 80 + 32 * uint64_t(count); }

// ---- child lists and items ----
lparaabs* lpara_new();
lparaabs* lpara_add(lparaabs* list, paraabs* item);
lparaabs* lpara_addfirst(lparaabs* list, paraabs* item);
lparaabs* lpara_addtree(lparaabs* list, treeabs* tree);
lparaabs* lpara_addfirsttree(lparaabs* list, treeabs* tree);
lparaabs* lpara_addstmt(lparaabs* list, t_tree_stmt* stmt);
lparaabs* lpara_addchar(lparaabs* list, char* text);
lparaabs* lpara_addfirstchar(lparaabs* list, char* text);
lparaabs* lpara_addopaque(lparaabs* list, t_idcommon* obj);
lparaabs* lpara_addmoveableopaque(lparaabs* list, t_idcommon* obj);
lparaabs* lpara_addint(lparaabs* list, int32_t v);
lparaabs* lpara_addBOOL(lparaabs* list, int32_t v);
lparaabs* lpara_addmodenum(lparaabs* list, int32_t v);
lparaabs* lpara_addgraph(lparaabs* list, int32_t v);
lparaabs* lpara_addinterpol(lparaabs* list, int32_t v);

// Overwrite the first item of the list; the previous payload is not released.
void lpara_settree(lparaabs* list, treeabs* tree);
void lpara_setstmt(lparaabs* list, t_tree_stmt* stmt);
void lpara_setchar(lparaabs* list, char* text);
void lpara_setopaque(lparaabs* list, t_idcommon* obj);
void lpara_setmoveableopaque(lparaabs* list, t_idcommon* obj);
void lpara_setint(lparaabs* list, int32_t v);
void lpara_setBOOL(lparaabs* list, int32_t v);
void lpara_setmodenum(lparaabs* list, int32_t v);
void lpara_setgraph(lparaabs* list, int32_t v);
void lpara_setinterpol(lparaabs* list, int32_t v);
// Replaces only the payload pointer of the n-th item (old payload not released).
void lpara_settree(lparaabs* list, int n, treeabs* tree);

paraabs* lpara_getitem(const lparaabs* list, int n);
void lpara_setitem(lparaabs* list, int n, paraabs* item);
treeabs* lpara_gettree(const lparaabs* list, int n);
t_idcommon* lpara_getopaque(const lparaabs* list, int n);
int32_t lpara_getint(const lparaabs* list, int n);
int32_t lpara_getBOOL(const lparaabs* list, int n);
int32_t lpara_getmodenum(const lparaabs* list, int n);
int32_t lpara_getgraph(const lparaabs* list, int n);
int32_t lpara_getinterpol(const lparaabs* list, int n);
char* lpara_getachar(const lparaabs* list, int n);
int lpara_getcount(const lparaabs* list);
lparaabs* lpara_removefirst(lparaabs* list);
void lpara_delete(lparaabs* list);
lparaabs* lpara_dup(const lparaabs* list);
lparaabs* lpara_dup_childempty(const lparaabs* list);

paraabs* para_new();
void para_delete(paraabs* item);
paraabs* para_dup(const paraabs* item);
void paran_new(int count, paraabs* items);
void paran_delete(paraabs* item);
void paran_dup(paraabs* dest, const paraabs* source, int count);
void lparan_new(int count, lparaabs* cells);
void lparan_delete(lparaabs* list);
void lparan_dup(lparaabs* dest, const lparaabs* source, int count);
void para_replacestmt(paraabs* item, t_tree_stmt* stmt);

// ---- generic node builders ----
treeabs* tree_newplist(t_tree_loc loc, etreeabs kind, lparaabs* list);
treeabs* tree_newpdata(t_tree_loc loc, etreeabs kind, paraabs* item);
// (tag, value) pairs ended by ep_empty. The kind is passed as its integer value:
// the parameter before the pairs must be one that argument promotion leaves alone.
treeabs* tree_new(t_tree_loc loc, int32_t kind, ...);
treeabs* treen_new(t_tree_loc loc, etreeabs kind, int count, ...);
treeabs* treen_new2(t_tree_loc loc, etreeabs kind, int count, const eparaabs* tags, void* const* values);
treeabs* treen_new3(t_tree_loc, etreeabs, int, eparaabs, void*, eparaabs, void*, eparaabs, void*);
treeabs* treen_new4(t_tree_loc, etreeabs, int, eparaabs, void*, eparaabs, void*, eparaabs, void*,
                    eparaabs, void*);
treeabs* treen_new5(t_tree_loc, etreeabs, int, eparaabs, void*, eparaabs, void*, eparaabs, void*,
                    eparaabs, void*, eparaabs, void*);
treeabs* treen_new6(t_tree_loc, etreeabs, int, eparaabs, void*, eparaabs, void*, eparaabs, void*,
                    eparaabs, void*, eparaabs, void*, eparaabs, void*);
treeabs* treen_new7(t_tree_loc, etreeabs, int, eparaabs, void*, eparaabs, void*, eparaabs, void*,
                    eparaabs, void*, eparaabs, void*, eparaabs, void*, eparaabs, void*);
treeabs* treen_new8(t_tree_loc, etreeabs, int, eparaabs, void*, eparaabs, void*, eparaabs, void*,
                    eparaabs, void*, eparaabs, void*, eparaabs, void*, eparaabs, void*, eparaabs,
                    void*);
treeabs* treen_new9(t_tree_loc, etreeabs, int, eparaabs, void*, eparaabs, void*, eparaabs, void*,
                    eparaabs, void*, eparaabs, void*, eparaabs, void*, eparaabs, void*, eparaabs,
                    void*, eparaabs, void*);
treeabs* treen_new10(t_tree_loc, etreeabs, int, eparaabs, void*, eparaabs, void*, eparaabs, void*,
                     eparaabs, void*, eparaabs, void*, eparaabs, void*, eparaabs, void*, eparaabs,
                     void*, eparaabs, void*, eparaabs, void*);
treeabs* treen_new11(t_tree_loc, etreeabs, int, eparaabs, void*, eparaabs, void*, eparaabs, void*,
                     eparaabs, void*, eparaabs, void*, eparaabs, void*, eparaabs, void*, eparaabs,
                     void*, eparaabs, void*, eparaabs, void*, eparaabs, void*);
treeabs* treen_new15(t_tree_loc, etreeabs, int, eparaabs, void*, eparaabs, void*, eparaabs, void*,
                     eparaabs, void*, eparaabs, void*, eparaabs, void*, eparaabs, void*, eparaabs,
                     void*, eparaabs, void*, eparaabs, void*, eparaabs, void*, eparaabs, void*,
                     eparaabs, void*, eparaabs, void*, eparaabs, void*);
// Appends trees up to a null one to an et_lpara_int node (made when list is null).
treeabs* tree_newlist(t_tree_loc loc, treeabs* list, ...);
treeabs* tree_newlisttyped(t_tree_loc loc, etreeabs kind, treeabs* node, ...);
treeabs* tree_newlisttypedn(t_tree_loc loc, etreeabs kind, treeabs* node, int n, ...);
void tree_preparetoappend(treeabs* node);
// Appends term to the sum node (any layout) and returns the node.
treeabs* tree_appendsum(t_tree_loc loc, treeabs* sum, treeabs* term);
// Appends one tree to a list-layout node, in constant time while the same
// node keeps growing.
void tree_appendtree(treeabs* node, treeabs* t);

// ---- copy, delete, locations ----
void tree_delete(treeabs* node);
treeabs* tree_dup(const treeabs* node);
treeabs* tree_dup_childempty(const treeabs* node);
t_tree_loc tree_getloc(const treeabs* node, int n);
t_tree_loc* tree_getploc(treeabs* node, int n);
inline int tree_getcount(const treeabs* node) { return lpara_getcount(node->children); }

// ---- typed builders ----
treeabs* tree_symbole_new(t_tree_loc loc, char* name);
treeabs* tree_optionalargs_new(t_tree_loc loc, char* name, treeabs* args);
// An integer literal's digits; one of a 32-bit value (tree_literal_int32) is
// read once here, its node marked TREE_SMALLINT.
treeabs* tree_entier_new(t_tree_loc loc, char* digits);
// Whether a literal's value is run as a 32-bit integer: 2147483647 stays
// 64-bit, as the literal reader always had it.
inline bool tree_literal_int32(long long v) { return v >= INT32_MIN && v <= 2147483646; }
treeabs* tree_flottant_new(t_tree_loc loc, char* text);
treeabs* tree_flottant_ou_entier_new(t_tree_loc loc, char* text);
treeabs* tree_opaque_new(t_tree_loc loc, t_idcommon* obj);
treeabs* tree_moveableopaque_new(t_tree_loc loc, t_idcommon* obj);
treeabs* tree_int_new(t_tree_loc loc, int32_t value);
treeabs* tree_icomplexe_new(t_tree_loc loc);
treeabs* tree_pi_new(t_tree_loc loc);
treeabs* tree_nan_new(t_tree_loc loc);
treeabs* tree_infinite_new(t_tree_loc loc);
// The quit statement; status: the session's exit status it asks for, -1 for none.
treeabs* tree_quit_new(t_tree_loc loc, int32_t status = -1);
treeabs* tree_add_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_sub_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_mul_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_div_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_pow_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_extmul_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_dotmul_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_liemul_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_intervalle_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_condor_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_condand_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_condeq_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_condne_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_condgt_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_condge_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_condlt_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_condle_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_det2_new(t_tree_loc loc, treeabs* a, treeabs* b);
treeabs* tree_det_new(t_tree_loc loc, treeabs* a);
treeabs* tree_neg_new(t_tree_loc loc, treeabs* a);
treeabs* tree_cos_new(t_tree_loc loc, treeabs* a);
treeabs* tree_sin_new(t_tree_loc loc, treeabs* a);
treeabs* tree_tan_new(t_tree_loc loc, treeabs* a);
treeabs* tree_cosh_new(t_tree_loc loc, treeabs* a);
treeabs* tree_sinh_new(t_tree_loc loc, treeabs* a);
treeabs* tree_tanh_new(t_tree_loc loc, treeabs* a);
treeabs* tree_acos_new(t_tree_loc loc, treeabs* a);
treeabs* tree_asin_new(t_tree_loc loc, treeabs* a);
treeabs* tree_atan_new(t_tree_loc loc, treeabs* a);
treeabs* tree_acosh_new(t_tree_loc loc, treeabs* a);
treeabs* tree_asinh_new(t_tree_loc loc, treeabs* a);
treeabs* tree_atanh_new(t_tree_loc loc, treeabs* a);
treeabs* tree_fac_new(t_tree_loc loc, treeabs* a);
treeabs* tree_exp_new(t_tree_loc loc, treeabs* a);
treeabs* tree_log_new(t_tree_loc loc, treeabs* a);
treeabs* tree_log10_new(t_tree_loc loc, treeabs* a);
treeabs* tree_abs_new(t_tree_loc loc, treeabs* a);
treeabs* tree_arg_new(t_tree_loc loc, treeabs* a);
treeabs* tree_pent_new(t_tree_loc loc, treeabs* a);
treeabs* tree_sqrt_new(t_tree_loc loc, treeabs* a);
treeabs* tree_conj_new(t_tree_loc loc, treeabs* a);
treeabs* tree_real_new(t_tree_loc loc, treeabs* a);
treeabs* tree_imag_new(t_tree_loc loc, treeabs* a);
treeabs* tree_min_new(t_tree_loc loc, treeabs* a);
treeabs* tree_max_new(t_tree_loc loc, treeabs* a);
treeabs* tree_settabserdata_new(t_tree_loc loc, treeabs* a);
treeabs* tree_sec_new(t_tree_loc loc, treeabs* a);
treeabs* tree_csc_new(t_tree_loc loc, treeabs* a);
treeabs* tree_cot_new(t_tree_loc loc, treeabs* a);
treeabs* tree_sech_new(t_tree_loc loc, treeabs* a);
treeabs* tree_csch_new(t_tree_loc loc, treeabs* a);
treeabs* tree_coth_new(t_tree_loc loc, treeabs* a);
treeabs* tree_asec_new(t_tree_loc loc, treeabs* a);
treeabs* tree_acsc_new(t_tree_loc loc, treeabs* a);
treeabs* tree_acot_new(t_tree_loc loc, treeabs* a);
treeabs* tree_asech_new(t_tree_loc loc, treeabs* a);
treeabs* tree_acsch_new(t_tree_loc loc, treeabs* a);
treeabs* tree_acoth_new(t_tree_loc loc, treeabs* a);
treeabs* tree_bornetab_new(t_tree_loc loc, treeabs* a, treeabs* b, treeabs* c);
treeabs* tree_logbase_new(t_tree_loc loc, treeabs* x, treeabs* base);
treeabs* tree_add_nary_new(t_tree_loc loc, treeabs** trees, int count);
treeabs* tree_retrieve_new(t_tree_loc loc, treeabs* a);

// Operand converters: return the node they were given, changed in place.
treeabs* tree_operandeadr_new(treeabs* node);
treeabs* tree_operandeadr_readonly_new(treeabs* node);
treeabs* tree_operandeval_new(treeabs* node);
treeabs* tree_operandeid_new(treeabs* node);

// Assignment builders.
treeabs* tree_affectvar_new(t_tree_loc loc, treeabs* target, treeabs* value);
treeabs* tree_assign_new(t_tree_loc loc, treeabs* value);
treeabs* tree_assignsession_new(t_tree_loc loc, treeabs* value);
