// Numbered run-time errors, parse errors, warnings, fatal and internal errors.
#include "runtime/errors/zlk_error.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "runtime/objects/couple.h"
#include "runtime/errors/sharedcode.h"
#include "runtime/renderers/render.h"
#include "runtime/objects/cctx.h"
#include "runtime/messages/zlk_language.h"
#include "runtime/system/zlk_state.h"
#include "runtime/system/zlk_thread.h"

std::atomic<int> Erreur_Execution{0};

namespace {

// Longer messages are cut to 1023 characters. COMPOSEDBUF leaves room for a full message and the
// fixed sentences put around it.
constexpr int MSGBUF = 1024;
constexpr int COMPOSEDBUF = 2048;
const char* const UNKNOWN = "message inconnu";

// Null until a front end installs them; each is tested before its call.
t_hook_fatalerror s_hook_fatal = nullptr;
t_hook_iceerror s_hook_ice = nullptr;
t_hook_msgerror s_hook_msg = nullptr;

// Serialises the display of run-time errors and the message-error hook. Recursive:
// a hook may report an error itself.
std::recursive_mutex s_mutex_error;

struct t_iceentry {
  int n;
  const char* fmt;
};

// The numbers have gaps (1001, 1035 and 1096 are absent), so entries are found by value and not by
// position. Each text is a printf format: the arguments given to zlk_iceerror after the function
// name must match its conversions in number and type.
const t_iceentry s_icetable[] = {
    {1000, "%s"},
    {1002, "Type d'element de tableau inconnu %s=%s"},
    {1003, "Valeur impossible de ID sans %s"},
    {1004, "classEnum inconnu %d"},
    {1005, "Type de Cn inconnu %s"},
    {1006, "Mot cle '%s' de MathML inconnu"},
    {1007, "Type de coefficient inconnu (%d)"},
    {1008, "cop1 = 1"},
    {1009, "Type de graph inconnu (%d)"},
    {1010, "Type d'identificateur inconnu (%d)"},
    {1011, "Type de bloc homogene incoherent (%d)"},
    {1012, "Type de tableau numerique inconnu (%d)"},
    {1013, "Type d'operation inconnu (%d)"},
    {1014, "Valeur impossible de table d'adressage (%d)"},
    {1015, "Type de tableau numerique et coefficient inconnus (%d , %d)"},
    {1016, "Mode de calcul inconnu (%d)"},
    {1017, "Valeur impossible de flag (%d)"},
    {1018, "Integration non encore geree"},
    {1019, "Polynome vide dans  : %s"},
    {1020, "Nombre de donnees invalides (%d)"},
    {1021, "Type de donnees inconnues dans  : %s"},
    {1022, "Type de donnees (%d) inconnues"},
    {1023, "Type de compactage de bloc inconnu"},
    {1024, "Compteur interne incorrect pour le compactage dans %s"},
    {1025, "Deux variables ont la meme valeur d'ordre (%s, %s)"},
    {1026, "Numero d'ordre non defini : %d"},
    {1027, "la variable %s a une liste de dependences vide"},
    {1028, "Valeur de affc sans signification : %d"},
    {1029, "degre min<0"},
    {1030, "Evaluation rapide des blocs homogenes ou de d'Alembert"},
    {1031, "Type d'interpolation inconnu"},
    {1032, "Type de variable inconnu"},
    {1033, "dgeev retourne une erreur interne (%d)"},
    {1034, "%% absent"},
    {1036, "Variable non voulue"},
    {1037, "Valeur inconnue retournee par setordre"},
    {1038, "Calcul de borne incorrecte"},
    {1039, "Probleme dans fballoc ou autre ap=%p"},
    {1040, "Operation sur des rationnels ayant un denominateur null"},
    {1041, "Operation non gere entre deux types numeriques"},
    {1042, "Mode numerique non gere (%d)"},
    {1043, "Valeur incorrecte de cleanflag"},
    {1044, "Buffer trop petit"},
    {1045, "borne incorrecte dans un intervalle"},
    {1046, "Le coefficient contient une fraction "},
    {1047, "HDALcretab_exp returns NULL"},
    {1048, "Erreur sur la variable %s"},
    {1049, "Exception windows : %s"},
    {1050, "Argument invalide pour lapack (%d)"},
    {1051, "Type de format invalide pour readbin (%d)"},
    {1052, "Type de endian inconnu (%d)"},
    {1053, "Type d'arguments invalide"},
    {1054, "Adresse de pointeur invalide (%s)"},
    {1055, "Permission invalide (%s)"},
    {1056, "Instruction illegale (%d)"},
    {1057, "Opcode illegal (%d)"},
    {1058, "Operande illegale (%d)"},
    {1059, "Mode d'adressage invalide (%d)"},
    {1060, "Trap invalide (%d)"},
    {1061, "Pile interne invalide (%d)"},
    {1062, "Opcode privilegie (%d)"},
    {1063, "Registre privilegie (%d)"},
    {1064, "Erreur de coprocesseur (%d)"},
    {1065, "Depassement de pile (%d)"},
    {1066, "Taille de bloc memoire invalide (%d,%d)"},
    {1067, "Type d'allocateur invalide (%d,%d)"},
    {1068, "Attribut MathML inconnu :'%s'"},
    {1069, "Appel d'une adresse invalide"},
    {1070, "Reception du signal SIGTRAP (breakpoint)"},
    {1071, "Reception du signal SIGTRAP (trace)"},
    {1072, "Type d'element de tableau inconnu (%d)"},
    {1073, "Acces memoire invalide"},
    {1074, "Reception du signal SIGBUS (Adresse memoire non alignee)"},
    {1075, "Reception du signal SIGBUS (Adresse memoire physique non existante)"},
    {1076, "Reception du signal SIGBUS (Erreur hardware)"},
    {1077, "Longueur de bloc invalide (%d)"},
    {1078, "Dependance impossible pour un bloc de Fourier"},
    {1079, "Variable non voulue (%s)"},
    {1080, "Type de cleanflag inconnu (%d)"},
    {1081, "Compression invalide (%d)"},
    {1082, "Decompression invalide (%d)"},
    {1083, "Pile trop petite pour le tri"},
    {1084, "Type de affdist inconnu (%d)"},
    {1085, "Type de bloc homogene incoherent"},
    {1086, "Type de coefficient inconnu"},
    {1087, "operateur inconnu %s"},
    {1088, "type de cn inconnu %s"},
    {1089, "className inconnu %s"},
    {1090, "Fonction non implementee"},
    {1091, "Type de coefficients inconnus (%d , %d)"},
    {1092, "Type de tableaux numeriques inconnus (%d , %d)"},
    {1093, "Format d'aide inconnu( '%s')"},
    {1094, "Type d'identificateurs inconnus (%d, %d)"},
    {1095, "Etat impossible du fichier (%d)"},
    {1097, "un ajout ou recherche de champ n est possible que sur une structure"},
    {1098, "la declaration du type structure n est pas terminee"},
    {1099, "la structure  n a pas ete declaree"},
    {1100, "le type du champ a ajouter est invalide"},
    {1101, "structure sans type"},
    {1102, "la structure n a pas de liste de champs valide"},
    {1103, "indicateur numero %d de type invalide pour ce type externe"},
    {1104, "pas de prototype pour la fonction externe a declarer"},
    {1105, "pas d informations valides pour le type externe a declarer"},
    {1106, "Type de blocs homogenes incoherents (%d, %d, %d)"},
    {1107, "Non proprietaire de la liste"},
    {1108, "Type de coefficient inconnu (%d,%s)"},
    {1109, "Type de coefficients inconnus ((%d,%s) , (%d,%s))"},
    {1110, "Type d'identificateur inconnu (%d, %s)"},
    {1111, "Reste non nul"},
    {1112, "Type de blocs homogenes inconnus (%d, %d, %d)"},
    {1113, "incoherence dans les tailles de vecteurs %d %d"},
    {1114, "Type de tableau numerique et coefficient inconnus (%d '%s' , %d '%s')"},
    {1115, "Initialiseur de type d'identificateur invalide ou deja donne a la position %d"},
    {1116, "Aucun initialiseur de type d'identificateur a la position %d"},
    {1117, "Etape invalide ou deja donnee a la position %d des etapes %s"},
    {1118, "Aucune etape a la position %d des etapes %s"},
    {1119, "Mode de representation invalide ou deja donne au numero %d"},
};

const char* s_geticeerror(int n) {
  for (const auto& e : s_icetable)
    if (e.n == n) return e.fmt;
  // An unknown number still yields a text without conversions, so extra arguments do no harm.
  return UNKNOWN;
}

// Cuts the text to size - 1 characters and terminates it. ap is used up on return: the caller may
// only end it with va_end.
void vformat(char* buf, size_t size, const char* fmt, va_list ap) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  vsnprintf(buf, size, fmt, ap);
#pragma GCC diagnostic pop
}

// The interpreter's access to its run stack, given as a table of functions. While it is null,
// frame_of returns null and errors are reported without location or call stack.
const t_zlk_errorframes* s_frames = nullptr;

// A frame exists only once the interpreter has registered its frames.
elt_runpile* frame_of(t_cctx* cctx) { return s_frames && cctx ? s_frames->innermost(cctx) : nullptr; }
// Here and in loc_of only pile is tested: a non-null pile presupposes registered frames.
const treesharedcode* code_of(const elt_runpile* pile) { return pile ? s_frames->code(pile) : nullptr; }
const t_tree_loc* loc_of(const elt_runpile* pile) { return pile ? s_frames->loc(pile) : nullptr; }

void flushall() {
  fflush(g_stdout);
  fflush(g_stdwarn);
  fflush(g_stderr);
}

// The current context's renderer bound to out and err, else a plain one.
struct t_errrender {
  // r may point to this member, so the object must stay in place while r is used; a copy would
  // point into the original.
  t_renderstd local;
  t_render* r;
  t_errrender(FILE* out, FILE* err) {
    t_cctx* c = t_cctx::getLocalCctx();
    r = c && c->getRender() ? c->getRender() : &local;
    r->setstream(out, err);
  }
};

// Excerpt of the source line with markers under the located part, then the call stack.
void zlk_dispmessage(const elt_runpile* pile, FILE* f, const treesharedcode* code, const t_tree_loc* loc) {
  // An excerpt needs both the text of the code and a valid location. Without them only the call
  // stack is written, and it is then given no location.
  const bool located = code && code->text && loc && loc->valid();
  if (located && loc->tl_line_start < code->length) {
    const char* lead = zlk_getmsginfo(33);
    const int L = static_cast<int>(strlen(lead));
    fputs(lead, f);
    // i runs to the line feed or the end of the text and afterwards marks the end of the printed
    // line, which bounds the markers below.
    int i = loc->tl_line_start;
    do {
      const unsigned char c = code->text[i];
      fputc(isspace(c) || c == 0 ? ' ' : c, f);  // a zero byte of the input shows as a blank
      ++i;
    } while (i < code->length && code->text[i] != '\n');
    fputs("'\n\t", f);
    // Lines the markers up with the excerpt by counting the lead text too. With a line starting at
    // offset 100, an error at 104 and a lead of 3 characters, 4 + 3 - 1 = 6 blanks follow the tab.
    for (int k = loc->tl_first_offset - loc->tl_line_start + L - 1; k > 0; --k) fputc(' ', f);
    int j = loc->tl_first_offset;
    // Markers stop at the end of the printed line. For a part from 104 to 110 on a line ending at
    // 107, three are written at 104 to 106, and "..." tells that the part goes on. If it ends at
    // 106, j is 107 and no dots follow.
    for (; j <= loc->tl_last_offset && j < i; ++j) fputc('^', f);
    if (loc->tl_last_offset >= j) fputs("...", f);
    fputc('\n', f);
  }

  if (pile) s_frames->writestack(pile, f, located ? loc : nullptr);
  fflush(f);
}

// Shows the error unless one was already shown since the flag was cleared.
void zlk_disperror(const elt_runpile* pile, const treesharedcode* code, const t_tree_loc* loc, const char* text) {
  // Output written so far goes out first, so that the error appears after what preceded it.
  flushall();
  // Only the first error since the flag was cleared is shown; those that follow from it stay
  // silent. Callers that must be heard clear the flag beforehand.
  if (zlk_errorflag() == 0) {
    t_errrender er(g_stdout, g_stderr);
    er.r->writebeginE();
    fprintf(g_stderr, "ZELK[ %d ] : %s\n", loc ? loc->tl_last_line : 1, text);
    zlk_dispmessage(pile, g_stderr, code, loc);
    er.r->writeendE();
  }
  // Raised even when the text was held back, so the flag is set on return in both cases.
  zlk_seterrorflag(1);
}

void zlk_dispwarning(const char* text) {
  flushall();
  // Workers raise messages too: each one goes out whole, and the renderer is
  // bound to the stream by one thread at a time.
  // The lock is the kernel's own as well as the stream's, so that the
  // renderer's binding is ordered for every checker of threads, which do not
  // all see the C library's stream locks.
  static std::mutex bound;
  std::lock_guard<std::mutex> hold(bound);
  // Taken once, so that the stream locked is also the one written to and unlocked, even if
  // g_stdwarn is changed meanwhile.
  FILE* const warn = g_stdwarn;
  flockfile(warn);
  t_errrender er(warn, warn);
  er.r->Vrender_unsafe(" Information : ");
  er.r->Vrender_unsafe(text);
  er.r->Vline_break();
  funlockfile(warn);
}

// Location numbers for a hook: zeros when there is none.
void locnumbers(const t_tree_loc* loc, int v[5]) {
  if (!loc) {
    for (int k = 0; k < 5; ++k) v[k] = 0;
    return;
  }
  // The order is that of the hooks' parameters: first line, start of line, first offset, last
  // line, last offset. Callers pass the five numbers straight through.
  v[0] = loc->tl_first_line;
  v[1] = loc->tl_line_start;
  v[2] = loc->tl_first_offset;
  v[3] = loc->tl_last_line;
  v[4] = loc->tl_last_offset;
}

void call_msghook(const elt_runpile* pile, const t_tree_loc* loc, const char* text) {
  if (!s_hook_msg) return;
  if (pile) {
    // The name belongs to this function and is freed after the call: a hook that needs it later
    // must copy it.
    char* fname = s_frames->filename(loc);
    int v[5];
    locnumbers(loc, v);
    s_hook_msg(fname, v[0], v[1], v[2], v[3], v[4], text);
    free(fname);
  } else {
    s_hook_msg(nullptr, 0, 0, 0, 0, 0, text);
  }
}

// Within a catalogue, set 1 holds information texts, set 2 errors and set 3 warnings. def is the
// text to fall back on.
const char* catalogue_text(int catalogue, int set, int n, const char* def) {
  return zlk_getlanguage_catgets(zlk_getlanguagemsg(catalogue), set, n, def);
}

// The located part of a fatal or internal error: the current context's innermost frame.
const elt_runpile* current_pile() { return frame_of(t_cctx::getLocalCctx()); }

}  // namespace

// Common core of every run-time error.
void zlk_runlocerror(t_cctx* cctx, elt_runpile* pile, const t_tree_loc* loc, const char* text) {
  // Inside a try with the display of information turned off, the error is neither shown nor sent
  // to the hook. The flag alone tells the interpreter that something failed.
  if (pile && s_frames->intry(pile) && cctx && !cctx->getInfoDisplay()) {
    zlk_seterrorflag(1);
    return;
  }
  // Held over both the display and the hook, so reports of two threads do not mix and hooks run
  // one at a time.
  std::lock_guard<std::recursive_mutex> lock(s_mutex_error);
  if (pile)
    zlk_disperror(pile, code_of(pile), loc, text);
  else
    zlk_disperror(nullptr, nullptr, nullptr, text);
  // The hook is called even when zlk_disperror held the text back because the flag was already
  // set. The location goes with a frame only: without one the hook gets a null file name and
  // zeros.
  call_msghook(pile, pile ? loc : nullptr, text);
}

// The table is kept by pointer and not copied, so it must live as long as errors can be reported.
void zlk_error_setframes(const t_zlk_errorframes* frames) { s_frames = frames; }

void zlk_fformat(FILE* f, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  vfprintf(f, fmt, ap);
#pragma GCC diagnostic pop
  va_end(ap);
}

void zlk_runerror_init() {
  // The error mutex needs no set-up; kept so start-up keeps its order of steps.
}

void zlk_setfunchook_fatalerror(int guard, t_hook_fatalerror hook) {
  // A call with another guard value is ignored without a report, here and in the next two setters.
  // A null hook with the right guard removes the current one.
  if (guard == ZLK_HOOK_GUARD) s_hook_fatal = hook;
}
void zlk_setfunchook_iceerror(int guard, t_hook_iceerror hook) {
  if (guard == ZLK_HOOK_GUARD) s_hook_ice = hook;
}
void zlk_setfunchook_msgerror(int guard, t_hook_msgerror hook) {
  if (guard == ZLK_HOOK_GUARD) s_hook_msg = hook;
}

const char* zlk_getmsginfoid(int catalogue, int n) { return catalogue_text(catalogue, 1, n, UNKNOWN); }
const char* zlk_getmsginfo(int n) { return zlk_getmsginfoid(0, n); }
const char* zlk_getmsgerror(int n) { return catalogue_text(0, 2, n, UNKNOWN); }

// Turns the name of an internal type into the word shown to the user: "VAR" gives message 242. A
// name not listed comes back as the same pointer, so the result lives no longer than the argument
// in that case.
const char* zlk_kindword(const char* typname) {
  static const struct {
    const char* name;
    int word;
  } words[] = {{"SERIE", 240},  {"CONST", 241},  {"VAR", 242},    {"TAB", 243},    {"TABVAR", 244},
               {"STRING", 245}, {"POLPFF", 246}, {"TRONC", 247},  {"TRMON", 248},  {"VNUMR", 249},
               {"VNUMC", 250},  {"VNUMQ", 251},  {"VNUMQI", 252}, {"VNUMZ", 253},  {"VNUMZI", 254},
               {"t_vecnumintmodsmall", 255}, {"VNUM", 256}, {"VIDE", 257}};
  if (!typname) return "";
  for (const auto& w : words)
    if (strcmp(w.name, typname) == 0) return zlk_getmsginfo(w.word);
  return typname;
}

void zlk_runerror(t_cctx* cctx, const char* text) {
  elt_runpile* pile = frame_of(cctx);
  // The error is placed where the context's innermost frame stands; without a frame it has no
  // location.
  zlk_runlocerror(cctx, pile, loc_of(pile), text);
}

void zlk_runerror(const char* text) { zlk_runerror(t_cctx::getLocalCctx(), text); }

namespace {
// Error 516 names the operation by the word a script writes: the kernel's
// cells are labelled by their routines.
constexpr int ZLK_ERR_UNDEFINED_FOR = 516;
constexpr int ZLK_MSG_THIS_OPERATION = 267;
// Tries four steps in order: the table of translations, the words kept as they are, labels in
// capitals, then the general message. So "power_ui" becomes "^", "gcd" stays, and "VNUMQ" stays by
// its capitals. The translations come first, so an entry there wins over the later rules.
const char* operation_word(const char* label, bool internal = false) {
  static const char* const words[][2] = {
      {"power_real", "^"}, {"power_ui", "^"}, {"poleval_init", "evalnum"}, {"poleval_fill", "evalnum"},
      {"evalcoef_num", "evalnum"}, {"evalnum_coef2num", "evalnum"}, {"der_partielle", "deriv"},
      {"der_partielle_rec", "deriv"}, {"der_partielle_varang", "deriv"}, {"der_partielle_varserie", "deriv"},
      {"integ_varang", "integ"}, {"integcoef_explivar", "integ"}, {"substser", "subst"},
      {"substser_same", "subst"}, {"substser_tabvar", "subst"}, {"substpowser", "substpow"},
      {"cherchecoef_ext", "coef_ext"}, {"cherchecoeflien_ext", "coef_ext"},
      {"cherchecoeflien_ext2_ser", "coef_ext"}, {"division", "/"}, {"division_euclid", "div"},
      {"pseudo_div_rec", "div"}, {"divgcd", "gcd"}, {"gcdext", "gcd"}, {"gcd_allcoef", "gcd"},
      {"tex_out", "sauve_tex"}, {"fortran_write", "sauve_fortran"}, {"c_write", "sauve_c"},
      {"MLConcept_write", "sauve_ml"}, {"save", "saveidentificateur"}, {"saveF", "saveidentificateurF"},
      {"load", "loadidentificateur"}, {"clean_eps", "_cleaneps"}, {"clean_rateps", "_cleanrateps"},
      {"resultant_univariate_samevar", "resultant"}, {"modulo_coefnum", "mod"},
      {"coef_modulo_coefnum", "mod"}, {"puismaxtotal", "puismax"}, {"puisminmax", "puismax"},
      {"__coef_leading_totaldegree__", "gcd"}, {"__coef_primitive_cont__", "gcd"},
      {"ppcm_denominateur", "gcd"}, {"export_openmath", "scscp_put"}, {"import_openmath", "scscp_get"},
      {"float2rat", "_modenum"}, {"interval_cree", "_modenum"}, {"[[ ]]", "[ ]"}, {"HDALinv", "invhdal"},
      {"HDALmul2bloc", "*"}, {"cf_coef2cf", "convcf"}, {"coef_mod", "mod"}};
  static const char* const kept[] = {"+", "-", "*", "/", "^", "<|>", "conj", "real", "imag", "ord", "reverse",
                                     "angmul", "coef_ang", "coef_ext", "coef_num", "coef_tab", "coef_tabexp",
                                     "coef_factor", "gcd", "sum", "evalnum", "transposevnum", "vnumR", "vnumC",
                                     "mod", "atan2", "[ ]"};
  if (!label) return "";
  for (const auto& w : words)
    if (strcmp(w[0], label) == 0) return w[1];
  for (const char* k : kept)
    if (strcmp(k, label) == 0) return label;
  // a numeric mode, or a word of the language a binding gives: no routine has capitals only
  bool upper = *label != 0;
  // Digits count as capitals. The casts are needed because the character tests are undefined for
  // negative values.
  for (const char* p = label; *p; ++p) upper = upper && (isupper((unsigned char)*p) || isdigit((unsigned char)*p));
  if (upper) return label;
  // the labels of the kernel that name no word: an underscore inside, or a
  // routine's capitals run into lower case (HDALinv)
  const bool routine = strchr(label + 1, '_') ||
                       (isupper((unsigned char)label[0]) && isupper((unsigned char)label[1]) && islower((unsigned char)label[2]));
  // For a label that no step above settled, internal decides: "foo" stays "foo" in error 516 but
  // becomes message 267 through zlk_operationword. A label with an underscore inside, such as
  // "foo_bar", gives the message in both.
  return internal || routine ? zlk_getmsginfo(ZLK_MSG_THIS_OPERATION) : label;
}

void vformat_error(char* buf, size_t size, int n, va_list ap) {
  // All errors but 516 are formatted directly from the catalogue text.
  if (n != ZLK_ERR_UNDEFINED_FOR) return vformat(buf, size, zlk_getmsgerror(n), ap);
  // Error 516 must be raised with exactly two strings, the operation and then the kind, read here
  // in that order. Either may be null and then shows as an empty text.
  const char* op = va_arg(ap, const char*);
  const char* kind = va_arg(ap, const char*);
  snprintf(buf, size, zlk_getmsgerror(n), operation_word(op), kind ? kind : "");
}
}  // namespace

const char* zlk_operationword(const char* label) { return operation_word(label, true); }

void zlk_runerror(t_cctx* cctx, int n, ...) {
  char buf[MSGBUF];
  va_list ap;
  va_start(ap, n);
  vformat_error(buf, sizeof buf, n, ap);
  va_end(ap);
  // From here on buf is plain text and is printed through "%s", so a percent sign brought in by an
  // argument is not read as a conversion.
  zlk_runerror(cctx, buf);
}

void zlk_runerror(int n, ...) {
  char buf[MSGBUF];
  va_list ap;
  va_start(ap, n);
  vformat_error(buf, sizeof buf, n, ap);
  va_end(ap);
  zlk_runerror(t_cctx::getLocalCctx(), buf);
}

void zlk_runerrorid(int catalogue, int n, ...) {
  char buf[MSGBUF];
  va_list ap;
  va_start(ap, n);
  // Unlike errors of the main catalogue, a number missing here falls back to an empty text.
  vformat(buf, sizeof buf, catalogue_text(catalogue, 2, n, ""), ap);
  va_end(ap);
  zlk_runerror(buf);
}

void zlk_runlocerror(t_cctx* cctx, t_tree_loc loc, int n, ...) {
  char buf[MSGBUF];
  va_list ap;
  va_start(ap, n);
  vformat(buf, sizeof buf, zlk_getmsgerror(n), ap);
  va_end(ap);
  // The location given by the caller replaces the frame's own, while the frame still supplies the
  // source text and the call stack. loc is a local copy, valid for the length of the call.
  zlk_runlocerror(cctx, frame_of(cctx), &loc, buf);
}

void zlk_runerror_elt_tab(const char* arrayname, const list_elt_tab* indices, int n, ...) {
  char buf[MSGBUF];
  char* name = buildname_elttab(arrayname, indices);
  snprintf(buf, sizeof buf, "%s", name ? name : "");
  free(name);
  // The element's name comes first and the message is written right after it. snprintf stops at
  // 1023 characters, so at least one byte is left for the terminator; a name of 4 characters
  // leaves 1020 bytes.
  size_t used = strlen(buf);
  va_list ap;
  va_start(ap, n);
  vformat(buf + used, sizeof buf - used, zlk_getmsgerror(n), ap);
  va_end(ap);
  zlk_runerror(buf);
}

void zlk_parserror(t_cctx* cctx, const treesharedcode* code, const t_tree_loc* loc, const char* text) {
  if (!cctx) cctx = t_cctx::getLocalCctx();
  const elt_runpile* pile = frame_of(cctx);
  // These are the stock texts of parser generators; they are replaced by message 291 of the
  // catalogue. Other texts are shown as they come.
  if (text && (strcmp(text, "parse error") == 0 || strcmp(text, "syntax error") == 0)) text = zlk_getmsgerror(291);
  // The location is the parser's, in the code being read, whereas the frame only serves the call
  // stack. There is no test for a try here: a parse error is displayed if the flag is clear.
  zlk_disperror(pile, code, loc, text ? text : "");
  if (!s_hook_msg) return;
  // For a parse error the hook receives a null text, with or without a location. The location is
  // passed only when there is also a frame, since the file name is found through the registered
  // frames.
  if (loc && pile)
    call_msghook(pile, loc, nullptr);
  else
    s_hook_msg(nullptr, 0, 0, 0, 0, 0, nullptr);
}

namespace {
// Shared by both variadic forms, which keep the duty of va_end. Without a context the warning is
// shown; a context can silence it by turning off the display of information.
void runwarning_v(t_cctx* cctx, int n, va_list ap) {
  if (cctx && !cctx->getInfoDisplay()) return;
  char buf[MSGBUF];
  vformat(buf, sizeof buf, catalogue_text(0, 3, n, UNKNOWN), ap);
  zlk_dispwarning(buf);
}
}  // namespace

void zlk_runwarning(t_cctx* cctx, int n, ...) {
  va_list ap;
  va_start(ap, n);
  runwarning_v(cctx, n, ap);
  va_end(ap);
}

void zlk_runwarning(int n, ...) {
  va_list ap;
  va_start(ap, n);
  runwarning_v(t_cctx::getLocalCctx(), n, ap);
  va_end(ap);
}

void zlk_runinfoid(int catalogue, int n, ...) {
  t_cctx* cctx = t_cctx::getLocalCctx();
  if (cctx && !cctx->getInfoDisplay()) return;
  char buf[MSGBUF];
  va_list ap;
  va_start(ap, n);
  vformat(buf, sizeof buf, zlk_getmsginfoid(catalogue, n), ap);
  va_end(ap);
  // Information takes the same way out as warnings and does not touch the error flag.
  zlk_dispwarning(buf);
}

namespace {
// Ends the process after a fatal error. It does not go through abort: the stop
// signals are taken by a dedicated thread, and abort would unblock them in this one.
[[noreturn]] void fatal_exit() {
  // Only the master thread says goodbye, and the flush comes before the exit so that the text is
  // not left in the buffer.
  if (zlk_threadismaster()) {
    fputs("\n\tSi vous avez apprecie, vous y reviendrez...\n\n", stdout);
    fflush(stdout);
  }
  zlk_threadexit(1);
}
}  // namespace

void zlk_fatalerror(int n, ...) {
  va_list ap;
  va_start(ap, n);
  // For these two numbers the one argument must be the path of the file. The branch ends the
  // thread itself and never reaches the catalogue lookups below.
  if (n == 10042 || n == 10043) {
    // Installation files are missing: the catalogues may not exist, so both texts
    // are built in.
    const char* path = va_arg(ap, const char*);
    va_end(ap);
    printf("Impossible d'ouvrir le fichier '%s'.\nArret de ZELK.\nVerifiez votre installation!\n\n", path);
    if (n == 10042)
      printf("Can't find '%s'.\nZELK exits.\nCheck your installation !\n\n", path);
    else
      printf("Can't load the file '%s'.\nZELK exits.\nCheck your installation !\n\n", path);
    fflush(stdout);
    if (s_hook_fatal) s_hook_fatal(nullptr, 0, 0, 0, 0, 0);
    zlk_threadexit(1);
  }
  char msg[MSGBUF];
  vformat(msg, sizeof msg, zlk_getmsgerror(n), ap);
  va_end(ap);
  char composed[COMPOSEDBUF];
  snprintf(composed, sizeof composed, "Arret immediat de ZELK.\nInformations systeme : %s.\n", msg);
  // Without this an error already shown would hold back the fatal one, as zlk_disperror writes
  // only while the flag is 0.
  zlk_seterrorflag(0);
  const elt_runpile* pile = current_pile();
  zlk_disperror(pile, code_of(pile), loc_of(pile), composed);
  fflush(g_stderr);
  // Called after the display and before the exit: it is the front end's last chance to act. It
  // gets the location but not the message, and the file name is freed as soon as it returns.
  if (s_hook_fatal) {
    if (pile) {
      char* fname = s_frames->filename(loc_of(pile));
      int v[5];
      locnumbers(loc_of(pile), v);
      s_hook_fatal(fname, v[0], v[1], v[2], v[3], v[4]);
      free(fname);
    } else {
      s_hook_fatal(nullptr, 0, 0, 0, 0, 0);
    }
  }
  fatal_exit();
}

// The arguments after function fill the format of the table: zlk_iceerror(1004, "f", 7) reports
// "classEnum inconnu 7" in function f. The texts are built in, so this part works without a
// catalogue.
void zlk_iceerror(int n, const char* function, ...) {
  char msg[MSGBUF];
  va_list ap;
  va_start(ap, function);
  vformat(msg, sizeof msg, s_geticeerror(n), ap);
  va_end(ap);
  char composed[COMPOSEDBUF];
  snprintf(composed, sizeof composed,
           "Desole, vous venez de trouver un bug interne.\nContactez les auteurs de zelk.\ndans la fonction "
           "%s\nInformations systeme : %s.\n",
           function ? function : "", msg);
  // Cleared for the same reason as in zlk_fatalerror: an internal error must show even after an
  // ordinary one.
  zlk_seterrorflag(0);
  const elt_runpile* pile = current_pile();
  zlk_disperror(pile, code_of(pile), loc_of(pile), composed);
  fflush(g_stderr);
  if (s_hook_ice) {
    if (pile) {
      int v[5];
      locnumbers(loc_of(pile), v);
      const treesharedcode* code = code_of(pile);
      // Unlike the other hooks, this one receives the source text in place of a file name, then
      // the error number and the whole composed message. The text still belongs to the code, so
      // nothing is freed here.
      s_hook_ice(code ? code->text : nullptr, v[0], v[1], v[2], v[3], v[4], n, composed);
    } else {
      s_hook_ice(nullptr, 0, 0, 0, 0, 0, n, composed);
    }
  }
  // Leaves directly, without the farewell that fatal_exit prints.
  zlk_threadexit(1);
}
