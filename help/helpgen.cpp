// Makes the help pages of an installation from the kernel's keyword table: an
// index page per language listing every word of the language with its line of
// help, anchored where help opens it, and the README as a page of its own.
// helpgen <output folder> <keywords.txt> <README.md>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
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
  int column;          // of the line of help in keywords.txt, after the word
  const char* title;
  const char* intro;
  const char* readme;
};

const t_language k_languages[] = {
    {"", "fr", 1, "zelk : les mots du langage", "Chaque mot du langage de zelk, avec une ligne d'aide.",
     "Le fichier README (en anglais)"},
    {"_en", "en", 0, "zelk: the words of the language", "Every word of the zelk language, with one line of help.",
     "The README"},
};
constexpr int k_columns = 2;

typedef std::map<std::string, std::vector<std::string>> t_help;

std::vector<std::string> split_tabs(const std::string& s) {
  std::vector<std::string> r;
  size_t from = 0;
  for (size_t tab; (tab = s.find('\t', from)) != std::string::npos; from = tab + 1) r.push_back(s.substr(from, tab - from));
  r.push_back(s.substr(from));
  return r;
}

std::string index_page(const t_language& l, const t_help& help) {
  std::ostringstream o;
  o << "<!DOCTYPE html>\n<html lang=\"" << l.lang << "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << l.title
    << "</title>\n</head>\n<body>\n<h1>" << l.title << "</h1>\n<p>" << l.intro << "</p>\n<p><a href=\"README.html\">"
    << l.readme << "</a></p>\n<dl>\n";
  for (int k = 0; k < ZLK_NB_MOTS_CLES; ++k) {
    const std::string word = tab_mots_cles[k].mot;
    o << "<dt id=\"" << escape(help_exception(word.c_str())) << "\"><code>" << escape(word) << "</code></dt><dd>"
      << escape(help.at(word)[l.column]) << "</dd>\n";
  }
  o << "</dl>\n</body>\n</html>\n";
  return o.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: helpgen <output folder> <keywords.txt> <README.md>\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::ifstream in(argv[2]);
  if (!in) {
    fprintf(stderr, "helpgen: cannot read %s\n", argv[2]);
    return 1;
  }
  std::set<std::string> words;
  for (int k = 0; k < ZLK_NB_MOTS_CLES; ++k) words.insert(tab_mots_cles[k].mot);
  t_help help;
  bool ok = true;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells = split_tabs(line);
    const std::string word = cells[0];
    cells.erase(cells.begin());
    bool filled = cells.size() == k_columns;
    for (const std::string& c : cells) filled = filled && !c.empty();
    if (!filled) {
      fprintf(stderr, "%s:%d: the word %s needs one line of help in each language\n", argv[2], n, word.c_str());
      ok = false;
    } else if (!words.count(word)) {
      fprintf(stderr, "%s:%d: %s is not a word of the language\n", argv[2], n, word.c_str());
      ok = false;
    } else if (!help.emplace(word, cells).second) {
      fprintf(stderr, "%s:%d: %s has a second line\n", argv[2], n, word.c_str());
      ok = false;
    }
  }
  for (const std::string& w : words)
    if (!help.count(w)) {
      fprintf(stderr, "%s: the word %s has no line of help\n", argv[2], w.c_str());
      ok = false;
    }
  if (!ok) return 1;

  std::ifstream readme(argv[3]);
  if (!readme) {
    fprintf(stderr, "helpgen: cannot read %s\n", argv[3]);
    return 1;
  }
  std::ostringstream text;
  text << readme.rdbuf();
  const std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>zelk README</title>\n"
                           "</head>\n<body>\n<pre>\n" +
                           escape(text.str()) + "</pre>\n</body>\n</html>\n";
  if (!write_file(dir + "/README.html", page)) return 1;
  for (const t_language& l : k_languages)
    if (!write_file(dir + "/zelk" + l.suffix + ".html", index_page(l, help))) return 1;
  return 0;
}
