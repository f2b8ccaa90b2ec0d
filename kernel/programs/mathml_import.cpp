// MathML content markup into syntax trees. The document is read from the
// program's output byte by byte, exactly up to "</math>", so that the caller
// still finds what the program printed after it. Every element either gives a
// complete tree or, after a run-time error, none: no tree with an empty operand
// ever reaches the interpreter.
#include "programs/mathml_import.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "language/frontend/treeabs.h"
#include "language/frontend/treegrammar_build.h"
#include "language/frontend/tree_stmt.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "scscp/xmllib.h"
#include "treeabs_kinds.h"

namespace {

// The most markup one answer may hold: a program that never closes its math
// element cannot take the kernel's memory.
constexpr size_t kMathmlMaxBytes = size_t(256) << 20;
// The longest pause inside one answer: a program that stops writing before its
// end tag fails the read instead of holding the session.
constexpr int kMathmlStallMs = 5000;

constexpr char kEndTag[] = "</math>";
constexpr size_t kEndTagLen = sizeof kEndTag - 1;

// The named constants of MathML, declared so that a document that writes them
// as entities (the kernel's own export does) is well formed; their references
// stay in the tree and are read by name.
constexpr char kEntities[] =
    "<!DOCTYPE math [<!ENTITY pi \"\"><!ENTITY ExponentialE \"\"><!ENTITY ee \"\">"
    "<!ENTITY ImaginaryI \"\"><!ENTITY ii \"\"><!ENTITY infin \"\"><!ENTITY infty \"\">"
    "<!ENTITY NotANumber \"\"><!ENTITY NaN \"\">]>";

// Reader state of one parse.
struct t_controlpipe {
  FILE* stream;
  bool done = false;
  bool toolong = false;
  bool stalled = false;
  size_t total = 0;
  size_t prefix = 0;  // bytes of the declarations delivered
  char window[kEndTagLen] = {};  // the last bytes delivered, oldest first
};

// A byte can be read without waiting past the pause allowed: it is in the
// stream's buffer, or comes on its descriptor in time (a memory stream has none).
bool byteready(FILE* f) {
  if (f->_IO_read_ptr < f->_IO_read_end) return true;
  const int fd = fileno(f);
  return fd < 0 || zlk_waitfordatapipe(fd, kMathmlStallMs) == 1;
}

int lecture(void* context, char* buffer, int len) {
  t_controlpipe* s = static_cast<t_controlpipe*>(context);
  if (s->done || len <= 0) return 0;
  int n = 0;
  while (s->prefix < sizeof kEntities - 1 && n < len) buffer[n++] = kEntities[s->prefix++];
  while (n < len) {
    if (s->total >= kMathmlMaxBytes) {
      s->toolong = true;
      return -1;
    }
    if (!byteready(s->stream)) {
      s->stalled = true;
      return -1;
    }
    errno = 0;
    const int c = getc(s->stream);
    if (c == EOF) break;
    buffer[n++] = char(c);
    ++s->total;
    memmove(s->window, s->window + 1, kEndTagLen - 1);
    s->window[kEndTagLen - 1] = char(c);
    if (memcmp(s->window, kEndTag, kEndTagLen) == 0) {
      s->done = true;
      break;
    }
  }
  return n;
}

int closing(void*) { return 0; }

t_tree_loc noloc() { return t_tree_loc{}; }

const char* nameof(const xmlNode* e) { return reinterpret_cast<const char*>(e->name); }

bool isnamed(const xmlNode* e, const char* name) {
  return e && e->type == XML_ELEMENT_NODE && strcmp(nameof(e), name) == 0;
}

bool isblanktext(const xmlNode* n) {
  if (n->type != XML_TEXT_NODE) return false;
  for (const xmlChar* p = n->content; p && *p; ++p)
    if (!strchr(" \t\r\n", *p)) return false;
  return true;
}

// The children that carry meaning: elements and text that is not layout
// (blank text between elements, comments and processing instructions are not).
std::vector<const xmlNode*> children(const xmlNode* e) {
  std::vector<const xmlNode*> r;
  for (const xmlNode* c = e->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE || (c->type == XML_TEXT_NODE && !isblanktext(c)) ||
        c->type == XML_CDATA_SECTION_NODE || c->type == XML_ENTITY_REF_NODE)
      r.push_back(c);
  }
  return r;
}

// The text an element holds directly, without the surrounding blanks.
std::string textof(const xmlNode* n) {
  std::string s;
  auto add = [&s](const xmlNode* c) {
    if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
      s += reinterpret_cast<const char*>(c->content);
    else if (c->type == XML_ENTITY_REF_NODE)
      s += std::string("&") + nameof(c) + ";";
  };
  if (n->type == XML_ELEMENT_NODE) {
    for (const xmlNode* c = n->children; c; c = c->next) add(c);
  } else {
    add(n);
  }
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Conversion state of one document.
struct sterr {
  int32_t error = 0;
  int32_t insidemath = 0;
  bool quiet = false;
};

// An element with no conversion: run-time error 783 with its name, no tree.
treeabs* ferreur(sterr& st, const char* name) {
  if (!st.error && !st.quiet) zlk_runerror(783, name);
  st.error = 1;
  return nullptr;
}

typedef treeabs* (*t_un)(t_tree_loc, treeabs*);
typedef treeabs* (*t_bin)(t_tree_loc, treeabs*, treeabs*);
typedef treeabs* (*t_con)(t_tree_loc);

enum t_handler {
  h_cn, h_ci, h_csymbole, h_apply, h_binary, h_simple, h_expe, h_constante, h_interval, h_declare, h_minus,
  h_liste, h_logbase, h_det, h_selector, h_vecteur, h_matrice, h_semantics, h_maxmin, h_merror, h_none,
  h_power, h_inverse, h_factorial, h_root, h_plus, h_rejected
};

struct t_row {
  const char* name;
  t_handler handler;
  t_un un = nullptr;
  t_bin bin = nullptr;
  t_con con = nullptr;
};

const t_row arsymboleTab[] = {
    {"cn", h_cn},
    {"ci", h_ci},
    {"csymbol", h_csymbole},
    {"apply", h_apply},
    {"divide", h_binary, nullptr, tree_div_new},
    {"or", h_binary, nullptr, tree_condor_new},
    {"and", h_binary, nullptr, tree_condand_new},
    {"neq", h_binary, nullptr, tree_condne_new},
    {"lt", h_binary, nullptr, tree_condlt_new},
    {"geq", h_binary, nullptr, tree_condge_new},
    {"leq", h_binary, nullptr, tree_condle_new},
    {"eq", h_binary, nullptr, tree_condeq_new},
    {"gt", h_binary, nullptr, tree_condgt_new},
    {"abs", h_simple, tree_abs_new},
    {"conjugate", h_simple, tree_conj_new},
    {"arg", h_simple, tree_arg_new},
    {"real", h_simple, tree_real_new},
    {"imaginary", h_simple, tree_imag_new},
    {"floor", h_simple, tree_pent_new},
    {"exp", h_simple, tree_exp_new},
    {"ln", h_simple, tree_log_new},
    {"sin", h_simple, tree_sin_new},
    {"cos", h_simple, tree_cos_new},
    {"tan", h_simple, tree_tan_new},
    {"sec", h_simple, tree_sec_new},
    {"csc", h_simple, tree_csc_new},
    {"cot", h_simple, tree_cot_new},
    {"sinh", h_simple, tree_sinh_new},
    {"cosh", h_simple, tree_cosh_new},
    {"tanh", h_simple, tree_tanh_new},
    {"sech", h_simple, tree_sech_new},
    {"csch", h_simple, tree_csch_new},
    {"coth", h_simple, tree_coth_new},
    {"arcsin", h_simple, tree_asin_new},
    {"arccos", h_simple, tree_acos_new},
    {"arctan", h_simple, tree_atan_new},
    {"arcsec", h_simple, tree_asec_new},
    {"arccsc", h_simple, tree_acsc_new},
    {"arccot", h_simple, tree_acot_new},
    {"arcsinh", h_simple, tree_asinh_new},
    {"arccosh", h_simple, tree_acosh_new},
    {"arctanh", h_simple, tree_atanh_new},
    {"arcsech", h_simple, tree_asech_new},
    {"arccsch", h_simple, tree_acsch_new},
    {"arccoth", h_simple, tree_acoth_new},
    {"exponentiale", h_expe, tree_exp_new},
    {"imaginaryi", h_constante, nullptr, nullptr, tree_icomplexe_new},
    {"notanumber", h_constante, nullptr, nullptr, tree_nan_new},
    {"pi", h_constante, nullptr, nullptr, tree_pi_new},
    {"infinity", h_constante, nullptr, nullptr, tree_infinite_new},
    {"interval", h_interval},
    {"declare", h_declare},
    {"minus", h_minus},
    {"set", h_liste},
    {"list", h_liste},
    {"log", h_logbase},
    {"determinant", h_det},
    {"selector", h_selector},
    {"vector", h_vecteur},
    {"matrix", h_matrice},
    {"semantics", h_semantics},
    {"max", h_maxmin},
    {"min", h_maxmin},
    {"merror", h_merror},
    {"sep", h_none},
    {"inverse", h_inverse, nullptr, tree_pow_new},
    {"condition", h_none},
    {"factorial", h_factorial},
    {"root", h_root},
    {"power", h_power, nullptr, tree_pow_new},
    {"times", h_power, nullptr, tree_mul_new},
    {"plus", h_plus},
    {"matrixrow", h_none},
    {"annotation", h_none},
    {"annotation-xml", h_none},
};

const t_row* indice(const xmlNode* e) {
  if (!e || e->type != XML_ELEMENT_NODE) return nullptr;
  for (const t_row& r : arsymboleTab)
    if (strcmp(r.name, nameof(e)) == 0) return &r;
  return nullptr;
}

treeabs* ftree(const xmlNode* e, sterr& st);

// The conversions of the operands, or an empty vector (every tree already
// released) when one of them has none.
std::vector<treeabs*> convertall(const std::vector<const xmlNode*>& nodes, size_t from, sterr& st) {
  std::vector<treeabs*> r;
  for (size_t i = from; i < nodes.size(); ++i) {
    treeabs* t = ftree(nodes[i], st);
    if (!t) {
      for (treeabs* x : r) tree_delete(x);
      return {};
    }
    r.push_back(t);
  }
  return r;
}

char* dup(const std::string& s) { return zlk_strdup(s.c_str()); }

// The Mathematica form of a real's exponent in the kernel's: 1.5*10^(-3) is
// 1.5E-3, 2*10^7 is 2E7.
std::string modify_exponent_mathematica(std::string s) {
  size_t p = s.find("*10^(");
  if (p != std::string::npos) {
    const size_t q = s.find(')', p);
    const std::string inside = s.substr(p + 5, q == std::string::npos ? std::string::npos : q - p - 5);
    return s.substr(0, p) + "E" + inside + (q == std::string::npos ? "" : s.substr(q + 1));
  }
  p = s.find("*10^");
  if (p != std::string::npos) return s.substr(0, p) + "E" + s.substr(p + 4);
  return s;
}

// Number texts reach the literal nodes only in the forms the script language
// writes them.
bool isinteger(const std::string& s) {
  size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}
bool isreal(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  (void)strtod(s.c_str(), &end);
  return end && *end == '\0' && s.find_first_of("xXnNiIpP") == std::string::npos;
}

treeabs* integerliteral(const std::string& s, sterr& st) {
  if (!isinteger(s)) return ferreur(st, "cn");
  if (s[0] == '-') return tree_neg_new(noloc(), tree_entier_new(noloc(), dup(s.substr(1))));
  return tree_entier_new(noloc(), dup(s[0] == '+' ? s.substr(1) : s));
}
treeabs* realliteral(const std::string& text, sterr& st) {
  const std::string s = modify_exponent_mathematica(text);
  if (isinteger(s)) return integerliteral(s, st);
  if (!isreal(s)) return ferreur(st, "cn");
  if (s[0] == '-') return tree_neg_new(noloc(), tree_flottant_ou_entier_new(noloc(), dup(s.substr(1))));
  return tree_flottant_ou_entier_new(noloc(), dup(s[0] == '+' ? s.substr(1) : s));
}

// The two parts of a number written "a<sep/>b".
bool sepparts(const xmlNode* e, std::string& a, std::string& b) {
  const std::vector<const xmlNode*> c = children(e);
  if (c.size() != 3 || c[0]->type == XML_ELEMENT_NODE || !isnamed(c[1], "sep") || c[2]->type == XML_ELEMENT_NODE)
    return false;
  a = textof(c[0]);
  b = textof(c[2]);
  return true;
}


treeabs* fcnconstant(const std::string& s, sterr& st) {
  if (s == "&pi;") return tree_pi_new(noloc());
  if (s == "&ExponentialE;" || s == "&ee;")
    return tree_exp_new(noloc(), tree_entier_new(noloc(), zlk_strdup("1")));
  if (s == "&ImaginaryI;" || s == "&ii;") return tree_icomplexe_new(noloc());
  if (s == "&infin;" || s == "&infty;") return tree_infinite_new(noloc());
  if (s == "&NotANumber;" || s == "&NaN;") return tree_nan_new(noloc());
  return ferreur(st, "cn");
}

treeabs* fcnfunc(const xmlNode* e, sterr& st) {
  const char* type = nullptr;
  std::string typebuf;
  for (const xmlAttr* a = e->properties; a; a = a->next) {
    const std::string value = a->children ? textof(a->children) : std::string();
    const char* an = reinterpret_cast<const char*>(a->name);
    if (strcmp(an, "base") == 0 && value != "10") return ferreur(st, "cn");
    if (strcmp(an, "type") == 0) {
      typebuf = value;
      type = typebuf.c_str();
    }
  }
  if (!type || strcmp(type, "integer") == 0) return integerliteral(textof(e), st);
  std::string a, b;
  if (strcmp(type, "real") == 0) return realliteral(textof(e), st);
  if (strcmp(type, "constant") == 0) return fcnconstant(textof(e), st);
  const bool rational = strcmp(type, "rational") == 0;
  const bool cartesian = strcmp(type, "complex-cartesian") == 0;
  const bool polar = strcmp(type, "complex-polar") == 0;
  if (!(rational || cartesian || polar) || !sepparts(e, a, b)) return ferreur(st, "cn");
  treeabs* x = rational ? integerliteral(a, st) : realliteral(a, st);
  treeabs* y = x ? (rational ? integerliteral(b, st) : realliteral(b, st)) : nullptr;
  if (!x || !y) {
    if (x) tree_delete(x);
    return nullptr;
  }
  if (rational) return tree_div_new(noloc(), x, y);
  if (cartesian) return tree_add_new(noloc(), x, tree_mul_new(noloc(), y, tree_icomplexe_new(noloc())));
  return tree_mul_new(noloc(), x, tree_exp_new(noloc(), tree_mul_new(noloc(), y, tree_icomplexe_new(noloc()))));
}

// An array literal of inner lists, each of the given elements.
// Each list is built in one step: a long answer stays linear.
treeabs* arrayliteral(const std::vector<std::vector<treeabs*>>& rows) {
  std::vector<treeabs*> lines;
  lines.reserve(rows.size());
  std::vector<treeabs*> items;
  for (const std::vector<treeabs*>& row : rows) {
    items.clear();
    for (treeabs* t : row) items.push_back(tree_settabserdata_new(noloc(), t));
    lines.push_back(gappend_items(noloc(), et_settabvnumcol_3, nullptr, items.data(), int(items.size())));
  }
  return gappend_items(noloc(), et_settabvnumline_3, nullptr, lines.data(), int(lines.size()));
}
// A vector literal, vnumR[a : b : ...] or vnumC[...]: a numerical vector of
// the numeric mode, whose elements must be numbers.
treeabs* vectorliteral(const std::vector<treeabs*>& elements, bool complex) {
  const etreeabs item = complex ? et_modenum_gettabnumcompl_2 : et_modenum_gettabnumreel_2;
  const etreeabs col = complex ? et_settabvnumcol_2 : et_settabvnumcol;
  const etreeabs line = complex ? et_settabvnumline_2 : et_settabvnumline;
  std::vector<treeabs*> lines;
  lines.reserve(elements.size());
  for (treeabs* t : elements) {
    treeabs* e = gnode(noloc(), item, t_gitem(t));
    lines.push_back(gappend_items(noloc(), col, nullptr, &e, 1));
  }
  return gnode(noloc(), et_setvnumR, t_gitem(gappend_items(noloc(), line, nullptr, lines.data(), int(lines.size()))));
}

// Whether the markup holds the imaginary unit: its vector is complex.
bool hasimaginary(const xmlNode* e) {
  for (const xmlNode* c = e; c; c = c->next) {
    if (c->type == XML_ENTITY_REF_NODE && (strcmp(nameof(c), "ImaginaryI") == 0 || strcmp(nameof(c), "ii") == 0))
      return true;
    if (c->type != XML_ELEMENT_NODE) continue;
    if (isnamed(c, "imaginaryi")) return true;
    for (const xmlAttr* a = c->properties; a; a = a->next)
      if (strcmp(reinterpret_cast<const char*>(a->name), "type") == 0 && a->children &&
          textof(a->children).rfind("complex", 0) == 0)
        return true;
    if (c->children && hasimaginary(c->children)) return true;
  }
  return false;
}

treeabs* columnliteral(const std::vector<treeabs*>& elements) {
  std::vector<std::vector<treeabs*>> rows;
  for (treeabs* t : elements) rows.push_back({t});
  return arrayliteral(rows);
}

// A list, vector, matrix or row without elements: the language has no empty
// array, so the answer has no value.
treeabs* fempty(sterr& st) {
  if (!st.error && !st.quiet) zlk_runerror(112);
  st.error = 1;
  return nullptr;
}

treeabs* fliste(const xmlNode* e, sterr& st) {
  const std::vector<const xmlNode*> c = children(e);
  // a list of equations name = value (how programs give solutions) gives the values
  bool equations = !c.empty();
  for (const xmlNode* x : c) {
    const std::vector<const xmlNode*> a = isnamed(x, "apply") ? children(x) : std::vector<const xmlNode*>{};
    if (a.size() != 3 || !isnamed(a[0], "eq") || !isnamed(a[1], "ci")) equations = false;
  }
  std::vector<const xmlNode*> elements;
  for (const xmlNode* x : c) elements.push_back(equations ? children(x)[2] : x);
  if (elements.empty()) return fempty(st);
  std::vector<treeabs*> t = convertall(elements, 0, st);
  if (t.size() != elements.size()) return nullptr;
  return columnliteral(t);
}

treeabs* fmatrice(const xmlNode* e, sterr& st) {
  std::vector<std::vector<treeabs*>> rows;
  auto release = [&] {
    for (auto& r : rows)
      for (treeabs* t : r) tree_delete(t);
    return nullptr;
  };
  const std::vector<const xmlNode*> all = children(e);
  if (all.empty()) return fempty(st);
  for (const xmlNode* row : all) {
    if (!isnamed(row, "matrixrow")) {
      release();
      return ferreur(st, row->type == XML_ELEMENT_NODE ? nameof(row) : "matrix");
    }
    const std::vector<const xmlNode*> c = children(row);
    if (c.empty()) {
      release();
      return fempty(st);
    }
    std::vector<treeabs*> t = convertall(c, 0, st);
    if (t.size() != c.size()) return release();
    rows.push_back(t);
  }
  return arrayliteral(rows);
}

treeabs* checked(etreeabs kind, treeabs* t) { return gnode(noloc(), kind, t_gitem(t)); }

treeabs* fselector(const std::vector<const xmlNode*>& ops, sterr& st) {
  if (ops.size() < 3) return ferreur(st, "selector");
  std::vector<treeabs*> t = convertall(ops, 1, st);
  if (t.size() != ops.size() - 1) return nullptr;
  treeabs* list = nullptr;
  for (size_t i = 1; i < t.size(); ++i) {
    treeabs* index = t[i];
    treeabs* bound;
    if (index->kind == et_intervalle) {
      // a range first:last with step 1, its bounds checked as integers
      treeabs* lo = lpara_gettree(index->children, 1);
      treeabs* hi = lpara_gettree(index->children, 2);
      lpara_settree(index->children, 1, nullptr);
      lpara_settree(index->children, 2, nullptr);
      tree_delete(index);
      lo->kind = et_check_entier;
      hi->kind = et_check_entier;
      bound = tree_bornetab_new(noloc(), lo, hi, checked(et_check_entier, tree_entier_new(noloc(), zlk_strdup("1"))));
    } else {
      bound = gnode(noloc(), et_bornetabisole, t_gitem(index));
    }
    list = gappend(noloc(), et_liste_borne, list, bound);
  }
  // the array is named, as in the script's a[i]
  if (t[0]->kind == et_symboleval) t[0]->kind = et_symbole;
  return tree_extractsymbole_val_new(noloc(), t[0], list);
}

// Folds the operands from the left with the two-operand constructor.
treeabs* fold(t_bin bin, std::vector<treeabs*> t) {
  treeabs* r = t[0];
  for (size_t i = 1; i < t.size(); ++i) r = bin(noloc(), r, t[i]);
  return r;
}

treeabs* fapply(const xmlNode* e, sterr& st) {
  const std::vector<const xmlNode*> c = children(e);
  if (c.empty()) return ferreur(st, "apply");
  const xmlNode* op = c[0];
  const t_row* row = indice(op);
  const char* opname = op->type == XML_ELEMENT_NODE ? nameof(op) : "apply";
  // a function of the outside program (a ci or csymbol operator) has no
  // counterpart here: it is never taken for its argument
  if (!row || row->handler == h_rejected || row->handler == h_ci || row->handler == h_csymbole ||
      row->handler == h_cn || isnamed(op, "annotation") || isnamed(op, "annotation-xml"))
    return ferreur(st, opname);
  const size_t nops = c.size() - 1;
  if (nops == 0) return ferreur(st, opname);
  switch (row->handler) {
    case h_expe: return tree_exp_new(noloc(), tree_entier_new(noloc(), zlk_strdup("1")));
    case h_simple: {
      if (nops != 1) return ferreur(st, opname);
      treeabs* a = ftree(c[1], st);
      return a ? row->un(noloc(), a) : nullptr;
    }
    case h_factorial: {
      if (nops != 1) return ferreur(st, opname);
      treeabs* a = ftree(c[1], st);
      return a ? tree_fac_new(noloc(), a) : nullptr;
    }
    case h_minus: {
      if (nops > 2) return ferreur(st, opname);
      std::vector<treeabs*> t = convertall(c, 1, st);
      if (t.empty()) return nullptr;
      return nops == 2 ? tree_sub_new(noloc(), t[0], t[1]) : tree_neg_new(noloc(), t[0]);
    }
    case h_det: {
      if (nops != 1) return ferreur(st, opname);
      treeabs* a = ftree(c[1], st);
      return a ? tree_det_new(noloc(), a) : nullptr;
    }
    case h_selector: return fselector(c, st);
    case h_maxmin: {
      std::vector<treeabs*> t = convertall(c, 1, st);
      if (t.empty()) return nullptr;
      treeabs* list = nullptr;
      for (treeabs* x : t) list = gappend(noloc(), et_liste_tabnum_coef_reel, list, x);
      return isnamed(op, "max") ? tree_max_new(noloc(), list) : tree_min_new(noloc(), list);
    }
    case h_root: {
      if (nops > 2) return ferreur(st, opname);
      treeabs* degree;
      const xmlNode* radicand = c[nops];
      if (nops == 2) {
        const std::vector<const xmlNode*> d = children(c[1]);
        if (!isnamed(c[1], "degree") || d.size() != 1) return ferreur(st, "root");
        degree = ftree(d[0], st);
        if (!degree) return nullptr;
      } else {
        degree = tree_entier_new(noloc(), zlk_strdup("2"));
      }
      treeabs* x = ftree(radicand, st);
      if (!x) {
        tree_delete(degree);
        return nullptr;
      }
      return tree_pow_new(noloc(), x, tree_div_new(noloc(), tree_entier_new(noloc(), zlk_strdup("1")), degree));
    }
    case h_plus: {
      std::vector<treeabs*> t = convertall(c, 1, st);
      if (t.empty()) return nullptr;
      return tree_add_nary_new(noloc(), t.data(), int(t.size()));
    }
    case h_logbase: {
      // <log/><logbase>b</logbase>v is the logarithm of v to the base b; without
      // a base it is MathML's default, 10
      const xmlNode* base = isnamed(c[1], "logbase") ? c[1] : nullptr;
      if (nops != (base ? 2u : 1u)) return ferreur(st, opname);
      treeabs* b;
      if (base) {
        const std::vector<const xmlNode*> d = children(base);
        if (d.size() != 1) return ferreur(st, "logbase");
        b = ftree(d[0], st);
        if (!b) return nullptr;
      } else {
        b = tree_entier_new(noloc(), zlk_strdup("10"));
      }
      treeabs* v = ftree(c[nops], st);
      if (!v) {
        tree_delete(b);
        return nullptr;
      }
      return tree_logbase_new(noloc(), v, b);
    }
    case h_inverse:
      // an inverse is not the power of one operand: it has no conversion
      if (nops == 1) return ferreur(st, opname);
      [[fallthrough]];
    case h_binary:
    case h_power: {
      std::vector<treeabs*> t = convertall(c, 1, st);
      return t.empty() ? nullptr : fold(row->bin, t);
    }
    default: {
      // no two-operand constructor: only a single operand stands for itself
      if (nops != 1) return ferreur(st, opname);
      return ftree(c[1], st);
    }
  }
}

treeabs* fmerror(const xmlNode* e, sterr& st) {
  std::string text = nameof(e);
  const xmlNode* first = e->children;
  if (first) {
    text = first->type == XML_TEXT_NODE ? textof(first) : first->type == XML_ELEMENT_NODE ? textof(first) : "";
  }
  if (!st.error && !st.quiet) zlk_runerror(612, text.c_str());
  st.error = 1;
  return nullptr;
}

treeabs* ftree(const xmlNode* e, sterr& st) {
  if (e->type != XML_ELEMENT_NODE) return ferreur(st, "#text");
  if (!st.insidemath) {
    if (!isnamed(e, "math")) return ferreur(st, nameof(e));
    st.insidemath = 1;
    const std::vector<const xmlNode*> c = children(e);
    if (c.empty()) return ferreur(st, "math");
    return ftree(c[0], st);
  }
  const t_row* row = indice(e);
  if (!row) return ferreur(st, nameof(e));
  switch (row->handler) {
    case h_cn: return fcnfunc(e, st);
    case h_ci:
    case h_csymbole: {
      const std::string name = textof(e);
      if (name.empty()) return ferreur(st, nameof(e));
      // read for its value, as the grammar reads a name inside an expression
      return tree_operandeval_new(tree_symbole_new(noloc(), dup(name)));
    }
    case h_apply: return fapply(e, st);
    case h_constante: return row->con(noloc());
    case h_expe: return tree_exp_new(noloc(), tree_entier_new(noloc(), zlk_strdup("1")));
    case h_interval: {
      const std::vector<const xmlNode*> c = children(e);
      if (c.size() < 2) return ferreur(st, "interval");
      std::vector<treeabs*> t = convertall({c[0], c[1]}, 0, st);
      if (t.empty()) return nullptr;
      return tree_intervalle_new(noloc(), checked(et_check_reel, t[0]), checked(et_check_reel, t[1]));
    }
    case h_declare: {
      const std::vector<const xmlNode*> c = children(e);
      if (c.size() < 2) return ferreur(st, "declare");
      std::vector<treeabs*> t = convertall({c[0], c[1]}, 0, st);
      if (t.empty()) return nullptr;
      return gnode(noloc(), et_affect, t_gitem(tree_operandeadr_new(t[0])), t_gitem(t[1]));
    }
    case h_liste: return fliste(e, st);
    case h_vecteur: {
      // a vector stays a numerical vector (a list is an array)
      const std::vector<const xmlNode*> c = children(e);
      if (c.empty()) return fempty(st);
      std::vector<treeabs*> t = convertall(c, 0, st);
      if (t.size() != c.size()) return nullptr;
      return vectorliteral(t, e->children && hasimaginary(e->children));
    }
    case h_matrice: return fmatrice(e, st);
    case h_semantics: {
      const std::vector<const xmlNode*> c = children(e);
      if (c.empty()) return ferreur(st, "semantics");
      return ftree(c[0], st);
    }
    case h_merror: return fmerror(e, st);
    default: return ferreur(st, nameof(e));
  }
}

}  // namespace

namespace {
treeabs* loadpipe(FILE* stream, bool quiet, bool* stalled) {
  if (stalled) *stalled = false;
  const t_xmllib* lib = zlk_xmllib();
  if (!lib) return nullptr;
  t_controlpipe state;
  state.stream = stream;
  // The markup is the program's: nothing is fetched from the network, and the
  // parser's own reports are replaced by the kernel's numbered error.
  xmlDoc* doc = lib->readio(lecture, closing, &state, nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) {
    if (!quiet && state.stalled) zlk_runerror(108, strerror(ETIMEDOUT));
    else if (!quiet) zlk_runerror(112);
    if (stalled) *stalled = state.stalled;
    return nullptr;
  }
  sterr st;
  st.quiet = quiet;
  const xmlNode* root = lib->docgetrootelement(doc);
  treeabs* tree = root ? ftree(root, st) : nullptr;
  if (!root && !quiet) zlk_runerror(112);
  lib->freedoc(doc);
  return tree;
}
}  // namespace

treeabs* mathml_loadpipe(FILE* stream, bool* stalled) { return loadpipe(stream, false, stalled); }
treeabs* mathml_loadpipe_quiet(FILE* stream, bool* stalled) { return loadpipe(stream, true, stalled); }

treeabs* mldecodeparsefile2tree(FILE* stream, int32_t* error) {
  bool stalled = false;
  treeabs* t = mathml_loadpipe(stream, &stalled);
  if (error) *error = stalled ? ETIMEDOUT : 0;
  return t;
}

int mldecodeparse(t_mathml_decode* request) {
  request->tree = mldecodeparsefile2tree(request->stream, &request->error);
  return 1;
}
