// Help viewer. The viewer program is started without a shell, the URL or file
// as one argument, so that no topic text can change the command.
#include "language/commands/cmd_help.h"
#include <cstring>
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_funcptr.h"
#include "language/commands/cmd_generic.h"
#include "language/frontend/keywords.h"
#include "language/interp/arbreid.h"
#include "language/interp/libstl.h"
#include "language/interp/tree_int.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_language.h"
#include "runtime/zlk_os.h"
#include "runtime/zlk_path.h"

namespace {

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

int help_html(const char* topic) {
  const std::string url = help_html_url(topic);
  if (s_helper.viewer) {
    s_helper.viewer(url.c_str());
    return 0;
  }
  return help_view(k_htmlviewer, url);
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
  }
  return help_open(topic);
}

int help(t_cctx* cctx, const char* name) {
  if (!zlk_libstlmacro_find(cctx, name) && !zlk_libstldll_find(cctx, name) && !zlk_declaretype_find(cctx, name)) {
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
