// Makes the help pages of an installation from the kernel's help of its words:
// an index page per language giving every word of the language with its call
// forms, arguments, what it gives and an example, anchored where help opens
// it, and the README as a page of its own.
// helpgen <output folder> <README.md>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include "language/commands/cmd_help.h"
#include "language/frontend/keywords.h"

namespace {

std::string escape(const std::string& s) {
  std::string r;
  for (char c : s) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      default: r += c;
    }
  }
  return r;
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    fprintf(stderr, "helpgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

struct t_language {
  const char* suffix;  // as in the page name zelk<suffix>.html
  const char* lang;
  int column;          // of the help texts: 0 English, 1 French
  const char* title;
  const char* intro;
  const char* readme;
  const char* gives;
  const char* example;
};

const t_language k_languages[] = {
    {"", "fr", 1, "zelk : les mots du langage",
     "Chaque mot du langage de zelk : ses formes d'appel, ses arguments, ce qu'il donne et un exemple.",
     "Le fichier README (en anglais)", "Donne : ", "Exemple :"},
    {"_en", "en", 0, "zelk: the words of the language",
     "Every word of the zelk language: its call forms, its arguments, what it gives and an example.", "The README",
     "Gives: ", "Example:"},
};

std::string index_page(const t_language& l) {
  std::ostringstream o;
  o << "<!DOCTYPE html>\n<html lang=\"" << l.lang << "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << l.title
    << "</title>\n</head>\n<body>\n<h1>" << l.title << "</h1>\n<p>" << l.intro << "</p>\n<p><a href=\"README.html\">"
    << l.readme << "</a></p>\n<dl>\n";
  for (int k = 0; k < ZLK_NB_MOTS_CLES; ++k) {
    const char* word = tab_mots_cles[k].mot;
    const t_help_text& h = *help_text(word);
    o << "<dt id=\"" << escape(help_exception(word)) << "\"><code>" << escape(word) << "</code></dt>\n<dd>"
      << escape(h.summary[l.column]) << "\n<pre class=\"calls\">" << escape(h.calls) << "</pre>\n";
    if (*h.args[l.column]) {
      o << "<dl class=\"args\">\n";
      for (const char* p = h.args[l.column]; *p; p = strchr(p, '\n') + 1) {
        const size_t name = strcspn(p, "\t");
        o << "<dt><code>" << escape(std::string(p, name)) << "</code></dt><dd>"
          << escape(std::string(p + name + 1, strcspn(p + name + 1, "\n"))) << "</dd>\n";
      }
      o << "</dl>\n";
    }
    o << "<p class=\"gives\">" << l.gives << escape(h.gives[l.column]) << "</p>\n<p>" << l.example
      << "</p>\n<pre class=\"example\">" << escape(h.example) << "</pre></dd>\n";
  }
  o << "</dl>\n</body>\n</html>\n";
  return o.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: helpgen <output folder> <README.md>\n");
    return 2;
  }
  const std::string dir = argv[1];
  // the build of the kernel refuses a word without help: this is its last guard
  for (int k = 0; k < ZLK_NB_MOTS_CLES; ++k)
    if (!help_text(tab_mots_cles[k].mot)) {
      fprintf(stderr, "helpgen: the word %s has no help\n", tab_mots_cles[k].mot);
      return 1;
    }
  std::ifstream readme(argv[2]);
  if (!readme) {
    fprintf(stderr, "helpgen: cannot read %s\n", argv[2]);
    return 1;
  }
  std::ostringstream text;
  text << readme.rdbuf();
  const std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>zelk README</title>\n"
                           "</head>\n<body>\n<pre>\n" +
                           escape(text.str()) + "</pre>\n</body>\n</html>\n";
  if (!write_file(dir + "/README.html", page)) return 1;
  for (const t_language& l : k_languages)
    if (!write_file(dir + "/zelk" + l.suffix + ".html", index_page(l))) return 1;
  return 0;
}
