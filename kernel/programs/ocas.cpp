// Sessions of Maple, MuPAD and Mathematica run as child programs on three
// pipes. Every exchange ends with a synchronization request whose printed
// reply tells the kernel that the program has finished: what comes before the
// reply is the program's answer. Values travel as MathML content markup inside
// a string of the program's language, and come back as the MathML it prints.
#include "programs/ocas.h"
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include "language/frontend/tree_object.h"
#include "language/frontend/treeabs.h"
#include "language/interp/tree_nodes.h"
#include "output/export_ser.h"
#include "parallel/velta.h"
#include "programs/mathml_import.h"
#include "programs/ocas_session.h"
#include "programs/plot_programs.h"
#include "programs/programs_startup.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/fractions/fractions.h"
#include "series/values/values.h"
#include "treeabs_kinds.h"

namespace {

struct t_ocas_cmd {
  const char* name;
  const char* arguments;
  const char* start;
  const char* settings;
  const char* syncrequest;
  const char* syncreply;
  const char* programs[3];  // tried in order, up to a null one
  const char* quit;
  int wait_ms;  // after the quit command
};

const t_ocas_cmd s_ocas_cmd[3] = {
    {"maple", " -q -s", "kernelopts(printbytes=false):",
     "interface(echo=4, errorcursor=false,errorbreak=0, prompt=\"\"):\n", ":\nprint(\"maplesynchro\");\n",
     "\"maplesynchro\"\r\n", {"maple", "cmaple8", "cmaple"}, "quit;", 200},
    {"mupad", " -P pe -S", "setuserinfo(NIL):", "",
     "Pref::echo(TRUE):Pref::prompt(TRUE):Pref::promptString(\"mupadsynchro\"):\n", "mupadsynchro",
     {"mupad", nullptr, nullptr}, "quit:", 0},
    {"mathematica", " -noprompt", "", "", "mathematicaynchro\n", "mathematicaynchro\r\n",
     {"/APPLI/Mathematica.app/Contents/MacOS/MathKernel", "MathKernel", nullptr}, "Quit", 200},
};

// How long a program may take to print its first synchronization reply; one
// that has not answered by then counts as started but not answering.
constexpr int OCAS_STARTWAIT_MS = 15000;
// The longest command line (the program and its arguments).
constexpr size_t OCAS_MAXCMDLINE = 1022;

int32_t OCAS_MAX_RUN = 0;
t_ocas_table* s_ocas_table = nullptr;
std::mutex s_ocas_lock;
int32_t s_ocas_defaultsession[3] = {-1, -1, -1};
bool s_ocas_notavailable[3] = {false, false, false};

const char* systemtext(int code) { return strerror(code != 0 ? code : EIO); }

// The texts in order up to a null one, flushed after the last; no report.
bool vsendcmdfile(FILE* f, const char* text, va_list ap) {
  bool ok = f != nullptr;
  for (const char* t = text; ok && t; t = va_arg(ap, const char*)) ok = fputs(t, f) >= 0 && !ferror(f);
  return ok && fflush(f) == 0;
}
bool ocas_sendcmdfile(FILE* f, const char* text, ...) {
  va_list ap;
  va_start(ap, text);
  const bool ok = vsendcmdfile(f, text, ap);
  va_end(ap);
  return ok;
}

// Compares texts with a carriage return and line feed in one equal to a lone
// line feed in the other.
bool strcmpeol(const char* a, const char* b) {
  while (*a && *b) {
    const bool ea = a[0] == '\r' && a[1] == '\n', eb = b[0] == '\r' && b[1] == '\n';
    if (ea) ++a;
    if (eb) ++b;
    if (*a != *b) return false;
    ++a;
    ++b;
  }
  return *a == '\0' && *b == '\0';
}

// Reads the program's output up to the reply, matched with the program's line
// ends or with bare line feeds. What comes before the reply goes to echo (when
// given). A wait that runs out (timeout_ms >= 0) or an output that ends gives
// 0, with *ended set when the output ended.
bool readtoreply(FILE* out, const char* reply, int timeout_ms, std::string* echo, bool* ended) {
  *ended = false;
  if (!out) return false;
  const int fd = fileno(out);
  if (fd < 0) return false;
  const size_t L = strlen(reply);
  std::string window;
  for (;;) {
    if (zlk_waitfordatapipe(fd, timeout_ms) != 1) {
      if (echo) *echo += window;
      return false;
    }
    errno = 0;
    const int c = getc(out);
    if (c == EOF) {
      if (echo) *echo += window;
      *ended = true;
      return false;
    }
    window += char(c);
    // the reply with bare line feeds is shorter: try the last L - 1 bytes too
    if ((window.size() >= L && strcmpeol(window.c_str() + window.size() - L, reply)) ||
        (window.size() >= L - 1 && L > 0 && strcmpeol(window.c_str() + window.size() - (L - 1), reply))) {
      const size_t keep = window.size() >= L && strcmpeol(window.c_str() + window.size() - L, reply) ? L : L - 1;
      if (echo) echo->append(window, 0, window.size() - keep);
      return true;
    }
    if (window.size() > L) {
      if (echo) *echo += window[0];
      window.erase(0, 1);
    }
  }
}

bool ocas_synchronizefile(FILE* out, const char* reply, int timeout_ms) {
  bool ended;
  return readtoreply(out, reply, timeout_ms, nullptr, &ended);
}

void fillfunctions(t_ocas_table* t, int kind);

// Starts the kind's program into the record (the internal start): the first
// program of the kind's list that starts and answers.
bool ocas_startlocal_record(int quiet, t_eOcasSession kind, t_ocas_table* record) {
  const t_ocas_cmd& k = s_ocas_cmd[kind];
  if (s_ocas_notavailable[kind]) {
    if (!quiet) zlk_runerror(394, k.name);
    return false;
  }
  const char* maplepath = kind == eOCAS_MAPLE ? zlk_maple_getpath() : nullptr;
  const char* const* programs = k.programs;
  const char* pathlist[2] = {maplepath, nullptr};
  // with a Maple path set, no other Maple program is tried
  if (maplepath) programs = pathlist;
  int code = ENOENT;
  int silence = ETIMEDOUT;  // why the last program started did not answer
  const char* tried = k.name;
  for (int i = 0; i < 3 && programs[i]; ++i) {
    tried = programs[i];
    const std::string cmdline = std::string(programs[i]) + k.arguments;
    // a longer line is refused rather than cut: its end is not the program's
    if (cmdline.size() > OCAS_MAXCMDLINE) {
      code = ENAMETOOLONG;
      continue;
    }
    t_zlk_child* child = nullptr;
    FILE *in = nullptr, *out = nullptr;
    code = zlk_runchild(cmdline.c_str(), &child, &in, &out, nullptr, true);
    if (code != 0) continue;
    // the output is waited on at its descriptor: no bytes may wait in a buffer
    setvbuf(out, nullptr, _IONBF, 0);
    fillfunctions(record, kind);
    bool ended = false;
    const bool sent = ocas_sendcmdfile(in, k.start, "\n", k.syncrequest, nullptr);
    if (!sent || !readtoreply(out, k.syncreply, OCAS_STARTWAIT_MS, nullptr, &ended)) {
      zlk_stopchild(child, in, out, nullptr);
      // the program's own end, or the wait that ran out
      silence = !sent || ended ? EPIPE : ETIMEDOUT;
      code = 1;
      continue;
    }
    record->process = child;
    record->input = in;
    record->output = out;
    record->erroroutput = nullptr;
    record->quiet = quiet;
    record->kind = kind;
    return true;
  }
  const bool shown = !quiet && zlk_errorflag() == 0;
  if (code == 1) {
    s_ocas_notavailable[kind] = true;
    if (!quiet) zlk_runerror(394, k.name);
  }
  // the reason follows the refusal as an error of its own, shown too
  if (shown && code == 1) zlk_seterrorflag(0);
  if (!quiet) zlk_runerror(106, tried, systemtext(code == 1 ? silence : code));
  return false;
}

t_ocas_table* slot(int i) { return (i >= 0 && i < OCAS_MAX_RUN && s_ocas_table) ? &s_ocas_table[i] : nullptr; }

t_ocas_table* defaultsession(t_eOcasSession kind) { return slot(s_ocas_defaultsession[kind]); }

// ---------------------------------------------------------------- transfers

// The value's MathML content export as one string of the program's language:
// every line ends with a backslash and a line feed. False (109) when the
// value has no export, or when its text would end the string.
bool exportstring(t_cctx* cctx, const t_idcommon* id, const t_serie* s, std::string& text) {
  char* buf = nullptr;
  size_t len = 0;
  FILE* m = open_memstream(&buf, &len);
  if (!m) return false;
  export_mlseteol("\\\n");
  const int ok = id ? export_mlfile_id(cctx, id, m) : s->Vexport_mlfile(cctx, m);
  export_mlseteol("\n");
  const bool closed = fclose(m) == 0;
  text.assign(buf ? buf : "", len);
  free(buf);
  if (!ok || !closed) {
    if (!zlk_errorflag()) zlk_runerror(109);
    return false;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"' || (text[i] == '\\' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      zlk_runerror(109);
      return false;
    }
  }
  return true;
}

constexpr char kOpening[] = "\"<math xmlns='http://www.w3.org/1998/Math/MathML'> \\\n";

bool maple_put(t_ocas_table* t, const char* name, const std::string& markup) {
  // all three writes are tried, as the program would otherwise wait in a string
  const bool a = ocas_sendcmdfile(t->input, "interface(echo=4):\n", nullptr);
  const bool b = ocas_sendcmdfile(t->input, name, ":=", kOpening, markup.c_str(), "</math>\":\n", nullptr);
  const bool c = ocas_sendcmdfile(t->input, name, ":=MathML[Import](", name, "):\n", nullptr);
  return a && b && c;
}

bool maple_putid(t_cctx* cctx, t_ocas_table* t, t_id_elt* ref) {
  const t_idcommon* id = ref ? ref->getidc() : nullptr;
  std::string markup;
  if (!id || !exportstring(cctx, id, nullptr, markup)) return false;
  return maple_put(t, ref->buildnameinternal(), markup);
}

bool maple_putserie(t_ocas_table* t, const t_serie* s) {
  std::string markup;
  if (!s || !s->getName() || !exportstring(t_cctx::getLocalCctx(), nullptr, s, markup)) return false;
  return maple_put(t, s->getName(), markup);
}

// Reads the printed answer: line ends, a double quote, one MathML document,
// the rest of its line. False when no quote came; *tree is null when the
// markup could not be converted (the import has reported it unless quiet).
bool maple_readdecodestdout(t_ocas_table* t, treeabs** tree, bool quiet = false) {
  *tree = nullptr;
  int c;
  do {
    errno = 0;
    c = getc(t->output);
  } while (c == '\n' || c == '\r');
  if (c != '"') return false;
  bool stalled = false;
  *tree = quiet ? mathml_loadpipe_quiet(t->output, &stalled) : mathml_loadpipe(t->output, &stalled);
  // a stalled answer was read to its last byte: no line end is coming
  if (stalled) return true;
  do c = getc(t->output);
  while (c != '\n' && c != EOF);
  return true;
}

bool assignread(t_cctx* cctx, t_ocas_table* t, t_id_elt* ref) {
  treeabs* tree = nullptr;
  if (!maple_readdecodestdout(t, &tree) || !tree) return false;
  const bool ok = tree_int_intandaffect(cctx, ref, tree);
  tree_delete(tree);
  return ok;
}

// Asks Maple to print the value of a name as quoted MathML on one line.
bool maple_askvalue(t_ocas_table* t, const char* name) {
  return ocas_sendcmdfile(t->input, "printf(\"\\\"%s\\\"\\n\",MathML[ExportContent](", name, "));\n", nullptr);
}

bool maple_getid(t_cctx* cctx, t_ocas_table* t, t_id_elt* ref) {
  if (!ref || !maple_askvalue(t, ref->buildnameinternal()))
    return false;
  return assignread(cctx, t, ref);
}

bool maple_getserie(t_cctx* cctx, t_ocas_table* t, t_serie* s) {
  if (!s || !s->getName() ||
      !maple_askvalue(t, s->getName()))
    return false;
  treeabs* tree = nullptr;
  bool ok = maple_readdecodestdout(t, &tree) && tree && tree_int_intandaffectserie(cctx, s, tree);
  if (tree) tree_delete(tree);
  if (!ok) {
    // what the program may still print is drained up to a new reply
    const t_ocas_cmd& m = s_ocas_cmd[eOCAS_MAPLE];
    if (ocas_sendcmdfile(t->input, m.syncrequest, nullptr)) ocas_synchronizefile(t->output, m.syncreply, -1);
  }
  return ok;
}

// ---------------------------------------------------------------- the gcd road's replies

// What the outside program may answer the gcd of two polynomials: another
// polynomial in the variables it was given. Its reply is evaluated only when
// it is a tree of numbers, those variables, sums, differences, products,
// quotients by a number other than zero and integer powers no larger than
// maxpower in size (negative ones of a variable alone); any other reply drives
// nothing of the kernel.
struct t_polyreply {
  t_variable* const* vars;
  int n;
  int maxpower;
};

const char* itemtext(const treeabs* t) {
  if (tree_getcount(t) != 1 || lpara_getitem(t->children, 1)->tag != ep_char) return nullptr;
  return lpara_getachar(t->children, 1);
}

t_variable* replyvariable(const treeabs* t, const t_polyreply& r) {
  const char* name = t->kind == et_symboleval ? itemtext(t) : nullptr;
  for (int i = 0; name && i < r.n; ++i)
    if (strcmp(r.vars[i]->getName(), name) == 0) return r.vars[i];
  return nullptr;
}

const treeabs* child(const treeabs* t, int i) {
  const paraabs* p = lpara_getitem(t->children, i);
  return p && p->tag == ep_tree ? p->u.tree : nullptr;
}

// A number literal, possibly negated; *zero tells a literal equal to zero.
bool numberliteral(const treeabs* t, bool* zero) {
  if (t->kind == et_neg && tree_getcount(t) == 1) return child(t, 1) && numberliteral(child(t, 1), zero);
  if (t->kind != et_entier && t->kind != et_flottant) return false;
  const char* text = itemtext(t);
  if (!text) return false;
  *zero = strtod(text, nullptr) == 0.0 && !strpbrk(text, "123456789");
  return true;
}

// An integer literal, possibly negated, of size at most bound.
bool exponentliteral(const treeabs* t, int bound, int* e) {
  int sign = 1;
  if (t->kind == et_neg && tree_getcount(t) == 1 && child(t, 1)) {
    sign = -1;
    t = child(t, 1);
  }
  const char* text = t->kind == et_entier ? itemtext(t) : nullptr;
  if (!text || !*text || strlen(text) > 9 || strspn(text, "0123456789") != strlen(text)) return false;
  const int v = atoi(text);
  if (v > bound) return false;
  *e = sign * v;
  return true;
}

bool polynomialreply(const treeabs* t, const t_polyreply& r) {
  bool zero = false;
  if (numberliteral(t, &zero)) return true;
  if (t->kind == et_symboleval) return replyvariable(t, r) != nullptr;
  const int count = tree_getcount(t);
  for (int i = 1; i <= count; ++i)
    if (!child(t, i)) return false;
  switch (t->kind) {
    case et_add: {
      for (int i = 1; i <= count; ++i)
        if (!polynomialreply(child(t, i), r)) return false;
      return count >= 1;
    }
    case et_neg: return count == 1 && polynomialreply(child(t, 1), r);
    case et_sub:
    case et_mul: return count == 2 && polynomialreply(child(t, 1), r) && polynomialreply(child(t, 2), r);
    case et_div: return count == 2 && polynomialreply(child(t, 1), r) && numberliteral(child(t, 2), &zero) && !zero;
    case et_pow: {
      int e = 0;
      if (count != 2 || !exponentliteral(child(t, 2), r.maxpower, &e)) return false;
      return e < 0 ? replyvariable(child(t, 1), r) != nullptr : polynomialreply(child(t, 1), r);
    }
    default: return false;
  }
}

// Each variable of the reply becomes its value, so that the evaluation looks
// no name up.
void bindvariables(t_cctx* cctx, treeabs* t, const t_polyreply& r) {
  if (const t_variable* v = replyvariable(t, r)) {
    paraabs* item = lpara_getitem(t->children, 1);
    tree_object_delete(item->u.obj);
    item->tag = ep_opaque;
    item->u.obj = v->Vgetandcopyvalue(cctx);
    t->kind = et_opaque;
    return;
  }
  for (int i = 1; i <= tree_getcount(t); ++i)
    if (paraabs* p = lpara_getitem(t->children, i); p && p->tag == ep_tree) bindvariables(cctx, p->u.tree, r);
}

// Only Maple's dialect: the gcd road starts Maple sessions alone.
bool maple_getpolynomial(t_cctx* cctx, t_ocas_table* t, t_serie* s, const t_polyreply& r) {
  if (!s || !s->getName() ||
      !maple_askvalue(t, s->getName()))
    return false;
  treeabs* tree = nullptr;
  bool ok = maple_readdecodestdout(t, &tree, true) && tree && polynomialreply(tree, r);
  if (ok) {
    bindvariables(cctx, tree, r);
    ok = tree_int_intandaffectserie(cctx, s, tree);
  }
  if (tree) tree_delete(tree);
  if (!ok) {
    // what the program may still print is drained up to a new reply
    const t_ocas_cmd& m = s_ocas_cmd[eOCAS_MAPLE];
    if (ocas_sendcmdfile(t->input, m.syncrequest, nullptr)) ocas_synchronizefile(t->output, m.syncreply, -1);
  }
  return ok;
}

int ocas_getpolynomial(t_cctx* cctx, int i, t_serie* s, t_variable* const* vars, int n, int maxpower) {
  t_ocas_table* t = slot(i);
  if (!t || !t->isrunning()) return 0;
  return maple_getpolynomial(cctx, t, s, t_polyreply{vars, n, maxpower}) ? 1 : 0;
}

bool maple_gcd(t_ocas_table* t, const char* a, const char* b) {
  const bool ok = ocas_sendcmdfile(t->input, "__gcd := gcd(", a, ",", b, ",'__s1','__s2'):\n",
                                   "__s1 := simplify(__s1/__s2):\n", a, ":= numer(__s1):\n", b,
                                   ":= denom(__s1):\n", nullptr);
  if (!ok && !t->quiet) zlk_runerror(107, systemtext(errno));
  return ok;
}

bool mathematica_putid(t_cctx* cctx, t_ocas_table* t, t_id_elt* ref) {
  const t_idcommon* id = ref ? ref->getidc() : nullptr;
  std::string markup;
  if (!id || !exportstring(cctx, id, nullptr, markup)) return false;
  const char* name = ref->buildnameinternal();
  return ocas_sendcmdfile(t->input, name, "=", kOpening, markup.c_str(), "</math>\";\n", name,
                          "=ImportString[StringReplace[", name,
                          ", RegularExpression[\"(E|e)([-+])?(\\\\d+)([ ])*</cn>\"] -> \"*10^($2$3) </cn>\" ],"
                          "\"Expression\"];\n",
                          nullptr);
}

bool mathematica_getid(t_cctx* cctx, t_ocas_table* t, t_id_elt* ref) {
  if (!ref || !ocas_sendcmdfile(t->input, "ExportString[", ref->buildnameinternal(),
                                ", \"MathML\", \"Presentation\" -> False,   \"Content\" -> True,  "
                                "\"ElementFormatting\" -> None ]\n",
                                nullptr))
    return false;
  return assignread(cctx, t, ref);
}

void fillfunctions(t_ocas_table* t, int kind) {
  t->putvalue = kind == eOCAS_MATHEMATICA ? mathematica_putid : maple_putid;
  t->getvalue = kind == eOCAS_MATHEMATICA ? mathematica_getid : maple_getid;
  t->putserie = maple_putserie;
  t->getserie = maple_getserie;
  t->gcd = maple_gcd;
}

// The rational-fraction gcd reaches the table through these.
bool isrunning_slot(int i) { return ocas_isrunning(i); }
const t_fraction_outsidegcd s_gcdops = {ocas_startlocal, isrunning_slot, ocas_putserie, ocas_gcd, ocas_getpolynomial};

}  // namespace

// ---------------------------------------------------------------- records

void t_ocas_table::stop() {
  if (!process) return;
  int defaultkind = -1;
  for (int k = 0; k < 3; ++k) {
    const t_ocas_table* d = defaultsession(t_eOcasSession(k));
    if (d && d->process == process) defaultkind = k;
  }
  const t_ocas_cmd& k = s_ocas_cmd[kind];
  ocas_sendcmdfile(input, k.quit, "\n", nullptr);
  if (k.wait_ms > 0) zlk_millisleep(k.wait_ms);
  zlk_stopchild(process, input, output, erroroutput);
  process = nullptr;
  input = output = erroroutput = nullptr;
  if (defaultkind >= 0) s_ocas_defaultsession[defaultkind] = -1;
}

bool t_ocas_table::sendcmd_nosynchronize(const char* text, ...) {
  va_list ap;
  va_start(ap, text);
  bool ok = isrunning();
  for (const char* t = text; ok && t; t = va_arg(ap, const char*)) {
    errno = 0;
    ok = fputs(t, input) >= 0 && !ferror(input) && fflush(input) == 0;
    if (!ok && !quiet) zlk_runerror(107, systemtext(errno));
  }
  va_end(ap);
  return ok;
}

bool t_ocas_table::synchronize(const char* reply) {
  t_cctx* cctx = t_cctx::getLocalCctx();
  t_render* render = zlk_cctx_getrender(cctx, g_stdout);
  render->Vconsoletext_begin();
  std::string echo;
  bool ended = false;
  const bool matched = isrunning() && readtoreply(output, reply, -1, &echo, &ended);
  if (!echo.empty()) {
    render->Vrender_unsafe(echo.c_str(), int(echo.size()));
    // the answer's last line ends on the console as it would in the program
    if (echo.back() != '\n') render->Vline_break();
  }
  render->Vconsoletext_end();
  fflush(g_stdout);
  if (!matched && isrunning()) {
    const int e = errno;
    stop();
    zlk_runerror(108, systemtext(ended ? EPIPE : e));
  }
  return matched;
}

bool t_ocas_table::sendcmd(const char* text) {
  return sendcmd_nosynchronize(text, s_ocas_cmd[kind].syncrequest, nullptr) && synchronize(s_ocas_cmd[kind].syncreply);
}

bool t_ocas_table::putid(t_cctx* cctx, t_id_elt* ref) {
  if (!isrunning()) return false;
  errno = 0;
  const bool ok = putvalue(cctx, this, ref);
  if (!ok && !quiet && !zlk_errorflag()) zlk_runerror(107, systemtext(errno));
  return ok;
}

bool t_ocas_table::getid_nosynchronize(t_cctx* cctx, t_id_elt* ref) {
  if (!isrunning()) return false;
  errno = 0;
  const bool ok = getvalue(cctx, this, ref);
  if (!ok && !quiet && !zlk_errorflag()) zlk_runerror(108, systemtext(errno));
  return ok;
}

bool t_ocas_table::getid(t_cctx* cctx, t_id_elt* ref) {
  const t_ocas_cmd& k = s_ocas_cmd[kind];
  return sendcmd_nosynchronize(k.syncrequest, nullptr) && synchronize(k.syncreply) &&
         getid_nosynchronize(cctx, ref) && sendcmd_nosynchronize(k.settings, nullptr);
}

const char* ocas_settings(t_eOcasSession kind) { return s_ocas_cmd[kind].settings; }

bool ocas_start_session(t_eOcasSession kind, t_ocas_table* record) {
  if (!ocas_startlocal_record(0, kind, record)) return false;
  record->sendcmd(s_ocas_cmd[kind].settings);
  return true;
}

// ---------------------------------------------------------------- slots

int ocas_startlocal(const char* name, int quiet) {
  std::lock_guard<std::mutex> hold(s_ocas_lock);
  int free = -1;
  for (int i = 0; i < OCAS_MAX_RUN && free < 0; ++i)
    if (!s_ocas_table[i].isrunning()) free = i;
  if (free < 0) {
    if (!quiet) zlk_runerror(104, name ? name : "");
    return -1;
  }
  int kind = -1;
  for (int k = 0; k < 3 && name; ++k)
    if (strcmp(s_ocas_cmd[k].name, name) == 0) kind = k;
  if (kind < 0) {
    if (!quiet) zlk_runerror(105, name ? name : "");
    return -1;
  }
  return ocas_startlocal_record(quiet, t_eOcasSession(kind), &s_ocas_table[free]) ? free : -1;
}

bool ocas_isrunning(int i) {
  const t_ocas_table* t = slot(i);
  return t && t->isrunning();
}

void ocas_stop(int i) {
  if (t_ocas_table* t = slot(i)) t->stop();
}

int ocas_putserie(int i, const t_serie* s) {
  t_ocas_table* t = slot(i);
  if (!t || !t->isrunning()) return 0;
  errno = 0;
  const bool ok = t->putserie(t, s);
  if (!ok && !t->quiet && !zlk_errorflag()) zlk_runerror(107, systemtext(errno));
  return ok ? 1 : 0;
}

int ocas_getserie(t_cctx* cctx, int i, t_serie* s) {
  t_ocas_table* t = slot(i);
  if (!t || !t->isrunning()) return 0;
  errno = 0;
  const bool ok = t->getserie(cctx, t, s);
  if (!ok && !t->quiet && !zlk_errorflag()) zlk_runerror(108, systemtext(errno));
  return ok ? 1 : 0;
}

int ocas_gcd(int i, const char* a, const char* b) {
  t_ocas_table* t = slot(i);
  return t && t->isrunning() && t->gcd(t, a, b) ? 1 : 0;
}

// ---------------------------------------------------------------- default sessions

bool ocas_sendcmd_defaultsession(t_eOcasSession kind, const char* text) {
  t_ocas_table* t = defaultsession(kind);
  return t && t->sendcmd(text);
}

bool ocas_start_defaultsession(t_cctx* cctx, t_eOcasSession kind) {
  cctx->setPrivateSessionOcas(nullptr);
  if (!defaultsession(kind)) {
    const int i = ocas_startlocal(s_ocas_cmd[kind].name, 0);
    if (i < 0) return false;
    s_ocas_defaultsession[kind] = i;
  }
  ocas_sendcmd_defaultsession(kind, s_ocas_cmd[kind].settings);
  return defaultsession(kind) != nullptr;
}

bool ocas_put_defaultsession(t_cctx* cctx, t_eOcasSession kind, t_id_elt* ref) {
  if (!defaultsession(kind)) {
    const int i = ocas_startlocal(s_ocas_cmd[kind].name, 0);
    if (i < 0) return false;
    s_ocas_defaultsession[kind] = i;
  }
  return defaultsession(kind)->putid(cctx, ref);
}

bool ocas_get_defaultsession(t_cctx* cctx, t_eOcasSession kind, t_id_elt* ref) {
  t_ocas_table* t = defaultsession(kind);
  if (!t) {
    zlk_runerror(cctx, 103, s_ocas_cmd[kind].name);
    return false;
  }
  return t->getid(cctx, ref);
}

bool ocas_sendcmd_session(t_cctx* cctx, t_eOcasSession kind, const char* text) {
  if (t_idcommon* s = cctx->getPrivateSessionOcas()) return ocas_sendcmd_privatesession(cctx, kind, s, text);
  return ocas_sendcmd_defaultsession(kind, text);
}

void ocas_end_session(t_cctx* cctx) { cctx->setPrivateSessionOcas(nullptr); }

// ---------------------------------------------------------------- start-up

void ocas_init() {
  const int total = 3 + VELTA_getmaxavailablecpu();
  if (total < 0) zlk_fatalerror(375, -1LL);
  // records of the table never move: a slot's index stays valid for its user
  if (!s_ocas_table) {
    s_ocas_table = zlk_new_array<t_ocas_table>(size_t(total));
    OCAS_MAX_RUN = total;
  }
  for (int32_t& d : s_ocas_defaultsession) d = -1;
  zlk_fraction_setoutsidegcd(&s_gcdops);
}

void ocas_exit() {
  for (int i = 0; i < OCAS_MAX_RUN; ++i) s_ocas_table[i].stop();
  for (int32_t& d : s_ocas_defaultsession) d = -1;
  coef_polgcd_resetsession();
}
