// Help viewer. The viewer program is started without a shell, the URL or file
// as one argument, so that no topic text can change the command. Where no
// browser can show the page, the help of the word is printed instead.
#include "language/commands/cmd_help.h"
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_funcptr.h"
#include "language/commands/cmd_generic.h"
#include "language/frontend/keywords.h"
#include "language/frontend/syntax_hint.h"
#include "language/interp/arbreid.h"
#include "language/interp/libstl.h"
#include "language/interp/tree_int.h"
#include "runtime/errors/errors.h"
#include "runtime/messages/messages.h"
#include "runtime/system/system.h"

namespace {

// help of a word of another system: the zelk form.
constexpr int ZLK_ERR_OTHER_SYSTEM_WORD = 1497;

const t_help_text k_help_texts[] = {
#define ZLK_HELP_TEXT(word, of, sen, sfr, calls, aen, afr, gen, gfr, example) \
  {word, of, {sen, sfr}, calls, {aen, afr}, {gen, gfr}, example},
#include "words_help.inc"
#undef ZLK_HELP_TEXT
};

// The labels of the printed help, in English and French.
struct t_help_labels {
  const char* gives;
  const char* example;
  const char* index;
  const char* none;
};
const t_help_labels k_help_labels[2] = {
    {"Gives: ", "Example:", "help word; (or ? word;) shows the help of a word. The words:",
     "%s has no help text here: its page is %s\n"},
    {"Donne : ", "Exemple :", "help mot; (ou ? mot;) affiche l'aide d'un mot. Les mots :",
     "%s n'a pas de texte d'aide ici : sa page est %s\n"},
};

// 0 for English, 1 for French: the languages of the help texts.
int help_language() {
  const char* ext = zlk_getlanguageext();
  return ext && strcmp(ext, "en") == 0 ? 0 : 1;
}

struct t_helper {
  std::string prefix;
  std::string kind;
  t_help_viewer viewer = nullptr;
};
t_helper s_helper;

// Program names of the two viewers.
constexpr const char* k_chmviewer = "hh.exe";
constexpr const char* k_htmlviewer = "xdg-open";

// The viewer could not start / started but did not show the page.
constexpr int ZLK_ERR_HELP_NOVIEWER = 731;
constexpr int ZLK_ERR_HELP_NOTSHOWN = 732;

// Runs the viewer on the page and waits for it: a desktop's opener hands the
// page over and returns, a text browser keeps the terminal until the user leaves
// it. When nothing shows the page the error names it, so that the user can open
// it another way.
int help_view(const char* program, const std::string& page) {
  int status = 0;
  const int rc = zlk_runprogram(program, page.c_str(), &status);
  if (rc != 0) {
    zlk_runerror(ZLK_ERR_HELP_NOVIEWER, program, strerror(rc), page.c_str());
    return rc;
  }
  if (status != 0) zlk_runerror(ZLK_ERR_HELP_NOTSHOWN, program, status, page.c_str());
  return status;
}

std::string language_part() {
  const char* ext = zlk_getlanguageext();
  return ext ? std::string("_") + ext : std::string();
}

int help_chm(const char* topic) { return help_view(k_chmviewer, help_chm_target(topic)); }

// Each line of text after the indent.
void indent_lines(std::string& out, const char* text, const char* indent) {
  for (const char* p = text; *p;) {
    const char* e = strchr(p, '\n');
    const size_t n = e ? static_cast<size_t>(e - p) : strlen(p);
    out.append(indent).append(p, n).append("\n");
    p += n + (e ? 1 : 0);
  }
}

// The help of a word as the terminal shows it, in language 0 (English) or 1.
std::string help_text_render(const t_help_text& h, int lang) {
  const t_help_labels& l = k_help_labels[lang];
  std::string out = std::string(h.word) + " - " + h.summary[lang] + "\n";
  indent_lines(out, h.calls, "    ");
  size_t width = 0;
  for (const char* p = h.args[lang]; *p; p = strchr(p, '\n') + 1) width = std::max(width, strcspn(p, "\t"));
  for (const char* p = h.args[lang]; *p; p = strchr(p, '\n') + 1) {
    const size_t name = strcspn(p, "\t");
    out.append("  ").append(p, name).append(width - name + 2, ' ');
    out.append(p + name + 1, strcspn(p + name + 1, "\n")).append("\n");
  }
  out.append(l.gives).append(h.gives[lang]).append("\n").append(l.example).append("\n");
  indent_lines(out, h.example, "    ");
  return out;
}

// A browser can show a page only on a display, and the person who asked sees
// it only when the output is a terminal (not a file or a pipe).
bool browser_possible() {
  const char* x = getenv("DISPLAY");
  const char* w = getenv("WAYLAND_DISPLAY");
  return ((x && *x) || (w && *w)) && isatty(fileno(g_stdout));
}

void help_print(const char* topic, const std::string& url) {
  const int lang = help_language();
  const t_help_labels& l = k_help_labels[lang];
  std::string text;
  if (!topic) {
    text = l.index;
    size_t column = text.size();
    for (const t_help_text& h : k_help_texts) {
      const size_t len = strlen(h.word) + 1;
      if (column + len > 78) {
        text += "\n ";
        column = 1;
      }
      text += " ";
      text += h.word;
      column += len;
    }
    text += "\n";
  } else if (const t_help_text* h = help_text(topic)) {
    text = help_text_render(*h, lang);
  } else {
    fprintf(g_stdout, l.none, topic, url.c_str());
    return;
  }
  fputs(text.c_str(), g_stdout);
}

int help_html(const char* topic) {
  const std::string url = help_html_url(topic);
  if (s_helper.viewer) {
    s_helper.viewer(url.c_str());
    return 0;
  }
  int status = 0;
  if (browser_possible() && zlk_runprogram(k_htmlviewer, url.c_str(), &status, true) == 0 && status == 0) return 0;
  help_print(topic, url);
  return 0;
}

// The HTML pages are the help of this platform, also when no kind was chosen;
// the compiled help file only when asked for by name.
int help_open(const char* topic) {
  // A front end that names a kind of its own still gets the pages this platform has.
  if (s_helper.kind == "chm") return help_chm(topic);
  return help_html(topic);
}

void help_int(int32_t token) { help(token); }

void helpunknown_int(t_cctx* cctx, int, treeabs* node) { help(cctx, lpara_getachar(node->children, 1)); }

}  // namespace

const t_help_text* help_text(const char* word) {
  const t_help_text* end = std::end(k_help_texts);
  const t_help_text* h = std::lower_bound(k_help_texts, end, word, [](const t_help_text& t, const char* w) {
    return strcmp(t.word, w) < 0;
  });
  return h != end && strcmp(h->word, word) == 0 ? h : nullptr;
}

std::string help_callforms(const char* word, bool args) {
  const t_help_text* h = word ? help_text(word) : nullptr;
  if (!h) return "";
  std::string out;
  indent_lines(out, h->calls, "    ");
  if (args) {
    const int lang = help_language();
    for (const char* p = h->args[lang]; *p; p = strchr(p, '\n') + 1) {
      const size_t name = strcspn(p, "\t");
      out.append("    ").append(p, name).append(lang == 1 ? " : " : ": ");
      out.append(p + name + 1, strcspn(p + name + 1, "\n")).append("\n");
    }
  }
  if (!out.empty()) out.pop_back();
  return out;
}

const char* help_exception(const char* topic) {
  static const char* const pages[][2] = {
      {"MIN", "MINterme"}, {"MAX", "MAXterme"},   {"min", "minelt"},       {"max", "maxelt"},
      {"cos", "costabnum"}, {"imag", "imagtabnum"}, {"sin", "sintabnum"},   {"exp", "exptabnum"},
      {"real", "realtabnum"}, {"sqrt", "sqrttabnum"}, {"log", "logtabnum"}, {"Cos", "CCos"},
      {"Sin", "SSin"},     {"Tan", "TTan"},       {"Log", "LLog"},         {"Exp", "EExp"},
  };
  for (const auto& p : pages)
    if (strcmp(topic, p[0]) == 0) return p[1];
  return topic;
}

std::string help_chm_target(const char* topic) {
  std::string t = std::string(zlk_getzelkdir()) + "zelk" + language_part() + ".chm";
  if (!topic) return t;
  t += "::/";
  for (const char* p = help_exception(topic); *p; ++p) {
    t += *p;
    if (*p == '_') t += "005f";
  }
  return t + ".html";
}

std::string help_html_url(const char* topic) {
  std::string u = s_helper.prefix + "file://" + zlk_getzelkdir() + "zelk" + language_part() + ".html";
  if (u.size() > 1023) u.resize(1023);
  if (topic) u += std::string("#") + help_exception(topic);
  return u;
}

int help(int token) {
  const char* topic = nullptr;
  if (token >= 0) {
    const int row = zlk_findkeyword(token);
    if (row >= 0) topic = tab_mots_cles[row].mot;
    // the scanner gives the word, not how it was spelt: the help of the word
    if (const t_help_text* h = topic ? help_text(topic) : nullptr; h && *h->spelling_of) topic = h->spelling_of;
  }
  return help_open(topic);
}

int help(t_cctx* cctx, const char* name) {
  // help(word), as other systems write it: the help of the word
  std::string bare = name ? name : "";
  if (bare.size() > 2 && bare.front() == '(' && bare.back() == ')') {
    bare = bare.substr(1, bare.size() - 2);
    bare.erase(0, bare.find_first_not_of(" \t"));
    bare.erase(bare.find_last_not_of(" \t") + 1);
    name = bare.c_str();
    if (const t_help_text* h = help_text(name)) return help_open(*h->spelling_of ? h->spelling_of : name);
  }
  if (!zlk_libstlmacro_find(cctx, name) && !zlk_libstldll_find(cctx, name) && !zlk_declaretype_find(cctx, name)) {
    // help factor: the zelk word of another system's
    if (const char* form = tree_other_system_word(name))
      zlk_runerror(cctx, ZLK_ERR_OTHER_SYSTEM_WORD, name, form);
    else
      zlk_runerror(cctx, 552, name);
    return 0;
  }
  return help_open(name);
}

void help_sethelper(t_help_viewer viewer, const char* kind) {
  s_helper.prefix.clear();
  s_helper.kind = kind ? kind : "";
  s_helper.viewer = viewer;
}

namespace {
void tree_help_int(t_cctx* cctx, int index, treeabs* node) {
  tree_func_int_to_void_int(cctx, index, node, help_int);
}
}  // namespace

void cmd_help_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_help.inc"
  };
  tree_int_sethandlers(rows);
}
