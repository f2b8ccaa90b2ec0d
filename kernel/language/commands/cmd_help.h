// The reference manual opened at a topic: the compiled help file or the HTML
// pages of the installation directory, in the message language.
#pragma once
#include <string>

class t_cctx;

typedef void (*t_help_viewer)(const char* url);

// A negative token asks for the general help, else the keyword with that token.
int help(int token);
// A library procedure, loaded system extension library or declared type; else
// run-time error 552 and nothing is opened.
int help(t_cctx* cctx, const char* name);
// Installs the front end's viewer of the HTML pages and the viewer kind ("chm",
// "html", or empty for the compiled file).
void help_sethelper(t_help_viewer viewer, const char* kind);

// The help of a word of the language, made from help/keywords.txt: texts in
// English [0] and French [1]; calls and example are lines ending in a line feed,
// args lines "name<tab>text".
struct t_help_text {
  const char* word;
  const char* spelling_of;  // the word an other spelling stands for, else ""
  const char* summary[2];
  const char* calls;
  const char* args[2];
  const char* gives[2];
  const char* example;
};
// The help of a word, or null.
const t_help_text* help_text(const char* word);

// The call forms of a word, a line each, indented, with the descriptions of
// its arguments when args is set (in the message language); empty when the
// word has no help. Syntax errors show them.
std::string help_callforms(const char* word, bool args);

// The page name of a topic: a few words share their page with another.
const char* help_exception(const char* topic);
// What the viewers receive: the compiled file with the topic's page appended, or
// the URL of the HTML pages with the topic as anchor (null: the general help).
std::string help_chm_target(const char* topic);
std::string help_html_url(const char* topic);
