// Hand-written longest-match scanner. It reads one character at a time through the
// parse's reader and steps back over what it read beyond the token, so the reader's
// position is always just after the last token: a console line is scanned as it is
// typed and the unread rest of a line is exactly what the next pass reads.
#include "language/frontend/treelex.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "runtime/console/console.h"
#include "language/frontend/keywords.h"
#include "language/frontend/treeparse.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "treegrammar.tab.h"
#include "treeabs_kinds.h"

struct t_treelex {
  std::vector<int> states{LEX_ZELK};  // start-state stack; never empty
  bool bol = true;                    // the next character starts a line
};

namespace {

constexpr int LEX_EOF = -1;
constexpr int LEX_SKIP = -2;  // a match that yields no token
constexpr int LEX_NUL = -3;   // a zero byte, left unread: it ends the token before it

// A character code no rule of the grammar takes: the parser reports a syntax
// error where the scanner gives it, which it does for a zero byte of the text.
constexpr int INVALID_TOKEN = 1;

// The scanner's texts take their memory from the checked allocator: a
// statement longer than the memory left fails with error 436, the session
// lives on.
template <class T>
struct t_lexalloc {
  using value_type = T;
  t_lexalloc() = default;
  template <class U>
  t_lexalloc(const t_lexalloc<U>&) {}
  T* allocate(size_t n) {
    // a count past the address space asks for all of it, which fails
    return static_cast<T*>(zlk_malloc(n > SIZE_MAX / sizeof(T) ? SIZE_MAX : n * sizeof(T), "SYSCHECKMALLOCSIZE"));
  }
  void deallocate(T* p, size_t) { free(p); }
  template <class U>
  bool operator==(const t_lexalloc<U>&) const { return true; }
};
using t_lextext = std::basic_string<char, std::char_traits<char>, t_lexalloc<char>>;

// Reads characters of the parse and counts them so that a match can give back what
// it read beyond its end. A zero byte is not part of any match: the next token is
// the error at its place.
struct t_reader {
  sttreeparse* p;
  t_lextext text;  // what the current match attempt has read

  int get() {
    int c = tree_getchar(p);
    if (c == -1) return LEX_EOF;
    if (c == 0) {
      tree_ungetchar(c, p);
      return LEX_NUL;
    }
    text.push_back(char(c));
    return c;
  }
  int peek() {
    int c = get();
    if (c >= 0) back(1);
    return c;
  }
  // Gives back the last n characters read.
  void back(size_t n) {
    for (size_t i = 0; i < n && !text.empty(); ++i) {
      tree_ungetchar(text.back(), p);
      text.pop_back();
    }
  }
};

bool is_id_start(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_id_char(int c) { return is_id_start(c) || is_digit(c) || c == '\''; }
bool is_break(int c) { return c == '\n' || c == '\r'; }

char* copy_text(const t_lextext& s) {
  char* t = static_cast<char*>(zlk_malloc(s.size() + 1, "SYSCHECKMALLOCSIZE"));
  memcpy(t, s.data(), s.size() + 1);
  return t;
}

}  // namespace

// ---------------------------------------------------------------- locations

static void lex_compute_location(int length, t_tree_loc* loc, sttreeparse* parse) {
  if (parse->newstatement) {
    loc->tl_first_line = 0;
    loc->tl_line_start = 0;
    loc->tl_first_offset = 0;
    loc->tl_last_line = 1;
    loc->tl_last_offset = length - 1;
    parse->newstatement = 0;
  } else {
    loc->tl_first_offset = loc->tl_last_offset + 1;
    loc->tl_last_offset += length;
  }
}

static void lex_line_break(t_tree_loc* loc) {
  loc->tl_line_start = loc->tl_last_offset + 1;
  loc->tl_first_line += 1;
  loc->tl_last_line += 1;
}

// Adds the line breaks held by a token; the line start does not move.
static void lex_compute_line(const t_lextext& text, t_tree_loc* loc, bool crlf) {
  int n = 0;
  for (char c : text) n += c == '\n' || (crlf && c == '\r');
  loc->tl_first_line += n;
  loc->tl_last_line += n;
}

// Every match, skipped ones included, moves the location and the line-start mark.
static void matched(t_treelex* s, t_reader& r, t_tree_loc* loc) {
  lex_compute_location(int(r.text.size()), loc, r.p);
  if (!r.text.empty()) s->bol = r.text.back() == '\n';
}

static void add_comment(sttreeparse* parse, const t_tree_loc& at, const t_tree_loc& commentloc) {
  treeabs* node = tree_newplist(commentloc, et_commentaire, nullptr);
  if (!parse->pendingcomment) parse->pendingcomment = tree_newplist(at, et_lpara_int, nullptr);
  parse->pendingcomment = tree_newlist(at, parse->pendingcomment, node, nullptr);
}

// ---------------------------------------------------------------- normal state

// Optional exponent: [DdEe][+-]?digits; gives back what it read when incomplete.
static void read_exponent(t_reader& r) {
  size_t mark = r.text.size();
  int c = r.get();
  if (c != 'D' && c != 'd' && c != 'E' && c != 'e') {
    r.back(r.text.size() - mark);
    return;
  }
  c = r.get();
  if (c == '+' || c == '-') c = r.get();
  if (!is_digit(c)) {
    r.back(r.text.size() - mark);
    return;
  }
  while (is_digit(r.peek())) r.get();
}

static char* real_value(const t_lextext& s) {
  char* t = copy_text(s);
  if (char* d = strchr(t, 'D')) *d = 'E';
  if (char* d = strchr(t, 'd')) *d = 'E';
  return t;
}

static int lex_number(t_reader& r, t_tree_yy* value) {
  while (is_digit(r.peek())) r.get();
  size_t digits = r.text.size();
  if (r.peek() == '.') {
    r.get();
    while (is_digit(r.peek())) r.get();
    read_exponent(r);
    value->text = real_value(r.text);
    return TK_FLOTTANT;
  }
  read_exponent(r);
  if (r.text.size() > digits) {
    value->text = real_value(r.text);
    return TK_FLOTTANT;
  }
  value->text = copy_text(r.text);
  return TK_ENTIER;
}

// String literal: two double quotes inside stand for one. Without a closing quote
// only the quote itself matches.
static int lex_string(t_reader& r, t_tree_yy* value, t_tree_loc* loc, t_treelex* s) {
  t_lextext content;
  size_t end = 0;  // length of the longest complete literal seen
  t_lextext at_end;
  for (;;) {
    int c = r.get();
    if (c < 0) break;
    if (c == '"') {
      end = r.text.size();
      at_end = content;
      if (r.peek() != '"') break;
      r.get();
      content.push_back('"');
      continue;
    }
    content.push_back(char(c));
  }
  if (end == 0) {
    r.back(r.text.size() - 1);
    matched(s, r, loc);
    return '"';
  }
  r.back(r.text.size() - end);
  matched(s, r, loc);
  lex_compute_line(r.text, loc, false);
  value->text = copy_text(at_end);
  return TK_CHAINE;
}

// After "help" or '?', a topic that is no word (a number, signs) is the name
// asked for, up to the end of the statement or of the line: its help is
// refused by name rather than the statement by its syntax. A '(' after '?'
// opens a vector condition; a comment or a closing brace keeps its meaning.
static bool help_topic_start(const sttreeparse* parse, t_reader& r, int c) {
  const int last = parse->lasttoken;
  if (last != TK_K_help && last != '?') return false;
  if (is_id_start(c) || c == ' ' || c == '\t' || is_break(c) || c == ';' || c == '$' || c == '}') return false;
  if (c == '(' && last == '?') return false;
  if (c == '/') {
    const int n = r.peek();
    if (n == '/' || n == '*') return false;
  }
  return true;
}

static int lex_help_topic(t_reader& r, t_tree_yy* value, t_tree_loc* loc, t_treelex* s) {
  int c;
  while ((c = r.get()) >= 0 && c != ';' && c != '$' && !is_break(c)) {}
  if (c >= 0) r.back(1);
  size_t blanks = 0;
  while (blanks < r.text.size() && (r.text[r.text.size() - 1 - blanks] == ' ' || r.text[r.text.size() - 1 - blanks] == '\t'))
    ++blanks;
  r.back(blanks);
  matched(s, r, loc);
  value->text = copy_text(r.text);
  return TK_SYMBOLE;
}

// What may follow a statement on its line: its end, a closing brace, a comment.
static bool ends_statement(t_reader& r) {
  const int c = r.peek();
  if (c < 0 || is_break(c) || c == ';' || c == '$' || c == '}') return true;
  if (c != '/') return false;
  r.get();
  const int n = r.peek();
  r.back(1);
  return n == '/' || n == '*';
}

// After "quit": the status the session ends with, written on the same line as
// "quit 3" or "quit(3)", from 0 to 255. Reads no further than the line, so
// that a "quit" typed alone at the console ends it at once. False, with the
// text after "quit" left unread, when something else follows it: the
// statement is refused rather than run as a quit that gives another status.
static bool lex_quit_status(t_reader& r, sttreeparse* parse) {
  parse->quitstatus = -1;
  const size_t keyword = r.text.size();
  const auto blanks = [&r] {
    while (r.peek() == ' ' || r.peek() == '\t') r.get();
  };
  blanks();
  if (ends_statement(r)) {
    r.back(r.text.size() - keyword);
    return true;
  }
  const bool paren = r.peek() == '(';
  if (paren) {
    r.get();
    blanks();
  }
  int32_t status = 0;
  int digits = 0;
  while (is_digit(r.peek()) && status <= 255) {
    status = status * 10 + (r.get() - '0');
    ++digits;
  }
  if (paren) {
    blanks();
    if (r.peek() == ')') r.get();
    else digits = 0;
  }
  blanks();
  const bool ok = digits > 0 && status <= 255 && ends_statement(r);
  // the blanks before the statement's end are the next match's
  if (ok) {
    while (!r.text.empty() && (r.text.back() == ' ' || r.text.back() == '\t')) r.back(1);
    parse->quitstatus = status;
  } else {
    r.back(r.text.size() - keyword);
  }
  return ok;
}

static int lex_normal(t_reader& r, t_tree_yy* value, t_tree_loc* loc, t_treelex* s) {
  sttreeparse* parse = r.p;
  int c = r.get();
  if (c == LEX_EOF) return TK_END;
  if (help_topic_start(parse, r, c)) return lex_help_topic(r, value, loc, s);
  int tok = c;
  switch (c) {
    case ' ':
    case '\t': {
      if (c == ' ' && r.peek() == '.') {
        r.get();
        if (r.peek() == ' ') {
          r.get();
          tok = TK_MATRIXMUL;
          break;
        }
        r.back(1);
      }
      while (r.peek() == ' ' || r.peek() == '\t') r.get();
      matched(s, r, loc);
      return LEX_SKIP;
    }
    case '\n':
      matched(s, r, loc);
      lex_line_break(loc);
      return LEX_SKIP;
    case '*':
      if (r.peek() == '*') r.get(), tok = TK_POW;
      break;
    case '^': tok = TK_POW; break;
    case '&':
      if (r.peek() == '*') r.get(), tok = TK_DOTMUL;
      else if (r.peek() == '&') r.get(), tok = TK_CONDAND;
      else tok = TK_EXTMUL;
      break;
    case '.': {
      int n = r.peek();
      if (n == '.') {
        r.get();
        if (r.peek() == '.') {
          r.get();
          tok = TK_ELLIPSIS;
        } else {
          r.back(1);
        }
      } else if (n == ' ') {
        r.get();
        tok = TK_MATRIXMUL;
      } else if (is_digit(n)) {
        while (is_digit(r.peek())) r.get();
        read_exponent(r);
        value->text = real_value(r.text);
        tok = TK_FLOTTANT;
      }
      break;
    }
    case '=':
      if (r.peek() == '=') r.get(), tok = TK_CONDEQ;
      break;
    case '!':
      if (r.peek() == '=') r.get(), tok = TK_CONDNE;
      break;
    case '|':
      if (r.peek() == '|') r.get(), tok = TK_CONDOR;
      break;
    case '>':
      if (r.peek() == '=') r.get(), tok = TK_CONDGE;
      else tok = TK_CONDGT;
      break;
    case '<':
      if (r.peek() == '=') r.get(), tok = TK_CONDLE;
      else tok = TK_CONDLT;
      break;
    case '@': tok = TK_AT; break;
    case '"': return lex_string(r, value, loc, s);
    case '/': {
      int n = r.peek();
      if (n == '*') {
        r.get();
        matched(s, r, loc);
        parse->commentdepth = 1;
        s->states.push_back(LEX_COMMENTAIRE);
        parse->commentloc = *loc;
        if (!parse->pendingcomment) parse->pendingcomment = tree_newplist(*loc, et_lpara_int, nullptr);
        setprompt_comment(1);
        return LEX_SKIP;
      }
      if (n == '/') {
        int k;
        while ((k = r.get()) >= 0 && !is_break(k)) {}
        matched(s, r, loc);
        lex_line_break(loc);
        add_comment(parse, *loc, *loc);
        return LEX_SKIP;
      }
      break;
    }
    default:
      if (is_id_start(c)) {
        while (is_id_char(r.peek())) r.get();
        if (r.peek() == '.') {
          while (is_id_char(r.peek()) || r.peek() == '.') r.get();
          value->text = copy_text(r.text);
          tok = TK_NOMFICHIER;
          break;
        }
        tok = rec_id(r.text.c_str());
        // after "@" a name is a field or a method, even one spelt as a word
        // ("p@i") or as a type
        if (parse->lasttoken == TK_AT) tok = TK_SYMBOLE;
        if (tok == TK_SYMBOLE || tok == TK_NOMTYPE) value->text = copy_text(r.text);
        else value->ival = tok;
        if (tok == TK_K_quit && parse->lasttoken != TK_K_help && !lex_quit_status(r, parse)) tok = INVALID_TOKEN;
      } else if (is_digit(c)) {
        tok = lex_number(r, value);
      }
  }
  matched(s, r, loc);
  return tok;
}

// ---------------------------------------------------------------- block comments

static int lex_comment(t_reader& r, t_tree_loc* loc, t_treelex* s) {
  sttreeparse* parse = r.p;
  int c = r.get();
  if (c == LEX_EOF) return TK_END;
  bool closed = false;
  if (c == '/') {
    if (r.peek() == '*') {
      r.get();
      ++parse->commentdepth;
      setprompt_comment(parse->commentdepth);
    } else {
      while (r.peek() == '/') r.get();
      int k;
      while ((k = r.peek()) >= 0 && k != '*' && k != '/') r.get();
    }
  } else if (c == '*') {
    while (r.peek() == '*') r.get();
    if (r.peek() == '/') {
      r.get();
      closed = --parse->commentdepth == 0;
      setprompt_comment(parse->commentdepth);
    } else {
      int k;
      while ((k = r.peek()) >= 0 && k != '*' && k != '/') r.get();
    }
  } else {
    int k;
    while ((k = r.peek()) >= 0 && k != '*' && k != '/') r.get();
  }
  matched(s, r, loc);
  lex_compute_line(r.text, loc, false);
  if (closed) {
    s->states.push_back(LEX_ZELK);
    parse->commentloc.tl_last_line = loc->tl_last_line;
    parse->commentloc.tl_last_offset = loc->tl_last_offset;
    add_comment(parse, *loc, parse->commentloc);
  }
  return LEX_SKIP;
}

// ---------------------------------------------------------------- pass-through states

static void pop_state(t_treelex* s) {
  if (s->states.size() > 1) s->states.pop_back();
  else s->states[0] = LEX_ZELK;
}

// End line test: only white space before the end word, then blanks and ; or $. On
// success the ; or $ and what follows go back to the input, the state returns to the
// one below and true is returned.
static bool lex_find_end(t_tree_loc* loc, t_reader& r, t_treelex* s, bool gnuplot) {
  lex_compute_line(r.text, loc, true);
  const char* text = r.text.c_str();
  const char* word = nullptr;
  size_t wlen = 0;
  if (gnuplot && (word = strstr(text, "gnuplot_end"))) wlen = 11;
  else if ((word = strstr(text, "end"))) wlen = 3;
  if (!word) return false;
  for (const char* q = text; q < word; ++q)
    if (!isspace(static_cast<unsigned char>(*q))) return false;
  const char* q = word + wlen;
  while (*q == ' ') ++q;
  if (*q != ';' && *q != '$') return false;
  size_t from = size_t(q - text);
  int breaks = 0;
  for (size_t i = from; i < r.text.size(); ++i) breaks += is_break(r.text[i]);
  size_t n = r.text.size() - from;
  r.back(n);
  loc->tl_last_offset -= int(n);
  loc->tl_last_line -= breaks;
  pop_state(s);
  return true;
}

// Rest of a %-line: the line without its break; a backslash before a line break
// takes the break and the next line along.
static void read_percent_line(t_reader& r) {
  for (;;) {
    int c = r.get();
    if (c < 0) return;
    if (c == '\\') {
      int n = r.get();
      if (n < 0) return;
      if (!is_break(n)) r.back(1);
      continue;
    }
    if (is_break(c)) {
      r.back(1);
      return;
    }
  }
}

// gnuplot and grace: text and line break are two tokens.
static int lex_plot(t_reader& r, t_tree_yy* value, t_tree_loc* loc, t_treelex* s, bool gnuplot) {
  const int cmd = gnuplot ? TK_GNUPLOT_CMD : TK_GRACE_CMD;
  const int end = gnuplot ? TK_GNUPLOT_END : TK_GRACE_END;
  while (r.peek() == ' ') r.get();
  int c = r.get();
  if (c < 0) {
    if (r.text.empty()) return TK_END;
  } else if (is_break(c)) {
    matched(s, r, loc);
    lex_line_break(loc);
    value->text = copy_text("\n");
    return cmd;
  } else if (c == '%') {
    read_percent_line(r);
    matched(s, r, loc);
    lex_compute_line(r.text, loc, true);
    value->text = copy_text(r.text);
    return TK_GNUPLOT_ZELKCMD;
  } else {
    int k;
    while ((k = r.peek()) >= 0 && !is_break(k)) r.get();
  }
  matched(s, r, loc);
  if (lex_find_end(loc, r, s, gnuplot)) return end;
  value->text = copy_text(r.text);
  return cmd;
}

// maple and mathematica: a line is one token with its line break; lines ending with a
// backslash join the following ones.
static int lex_cas(t_reader& r, t_tree_yy* value, t_tree_loc* loc, t_treelex* s, bool maple) {
  const int cmd = maple ? TK_MAPLE_CMD : TK_MATHEMATICA_CMD;
  const int multi = maple ? TK_MAPLE_MULTICMD : TK_MATHEMATICA_MULTICMD;
  const int end = maple ? TK_MAPLE_END : TK_MATHEMATICA_END;
  const bool bol = s->bol;
  int c;
  while ((c = r.get()) >= 0 && !is_break(c)) {}
  if (r.text.empty()) return TK_END;
  const bool has_break = c >= 0;
  const t_lextext& t = r.text;
  const size_t linelen = has_break ? t.size() - 1 : t.size();
  if (has_break && t.find_first_not_of(' ') == linelen) {
    matched(s, r, loc);
    lex_line_break(loc);
    value->text = copy_text("\n");
    return cmd;
  }
  if (bol && t[0] == '%') {
    r.back(t.size() - 1);
    read_percent_line(r);
    matched(s, r, loc);
    lex_compute_line(r.text, loc, true);
    value->text = copy_text(r.text);
    return TK_GNUPLOT_ZELKCMD;
  }
  if (has_break && t[linelen - 1] != '\\') {
    matched(s, r, loc);
    if (lex_find_end(loc, r, s, false)) return end;
    value->text = copy_text(r.text);
    return cmd;
  }
  if (has_break && t[0] != '\\') {
    // a group of joined lines: empty lines and lines ending with a backslash go on,
    // a line with any other last character ends it
    size_t good = r.text.size();
    for (;;) {
      size_t start = r.text.size();
      while ((c = r.get()) >= 0 && !is_break(c)) {}
      if (c < 0) {
        r.back(r.text.size() - good);
        break;
      }
      size_t len = r.text.size() - 1 - start;
      good = r.text.size();
      if (len != 0 && r.text[r.text.size() - 2] != '\\') break;
    }
    matched(s, r, loc);
    lex_compute_line(r.text, loc, true);
    value->text = copy_text(r.text);
    return multi;
  }
  // text that no line rule takes: one character goes to the output
  r.back(r.text.size() - 1);
  matched(s, r, loc);
  fputc(r.text[0], stdout);
  return LEX_SKIP;
}

// ---------------------------------------------------------------- entry

// A zero byte where a token starts, in any state, is taken as a token of its own.
static bool zero_byte(sttreeparse* parse, t_tree_loc* location) {
  const int c = tree_getchar(parse);
  if (c == 0) {
    lex_compute_location(1, location, parse);
    return true;
  }
  if (c != -1) tree_ungetchar(c, parse);
  return false;
}

static int next_token(t_tree_yy* value, t_tree_loc* location, sttreeparse* parse, t_treelex* scanner) {
  for (;;) {
    if (zero_byte(parse, location)) return INVALID_TOKEN;
    t_reader r{parse, {}};
    int tok;
    switch (scanner->states.back()) {
      case LEX_GNUPLOT: tok = lex_plot(r, value, location, scanner, true); break;
      case LEX_GRACE: tok = lex_plot(r, value, location, scanner, false); break;
      case LEX_MAPLE: tok = lex_cas(r, value, location, scanner, true); break;
      case LEX_MATHEMATICA: tok = lex_cas(r, value, location, scanner, false); break;
      case LEX_COMMENTAIRE: tok = lex_comment(r, location, scanner); break;
      default: tok = lex_normal(r, value, location, scanner); break;
    }
    if (tok != LEX_SKIP) return tok;
  }
}

int tree_yylex(t_tree_yy* value, t_tree_loc* location, sttreeparse* parse, t_treelex* scanner) {
  const int tok = next_token(value, location, parse, scanner);
  if (tok == '{') ++parse->bracedepth;
  else if (tok == '}' && parse->bracedepth > 0) --parse->bracedepth;
  parse->lasttoken = tok;
  return tok;
}

bool tree_yylex_hastext(int tok) {
  switch (tok) {
    case TK_ENTIER: case TK_NOMFICHIER: case TK_FLOTTANT: case TK_SYMBOLE: case TK_NOMTYPE:
    case TK_CHAINE: case TK_GNUPLOT_CMD: case TK_GNUPLOT_ZELKCMD: case TK_GRACE_CMD:
    case TK_MAPLE_CMD: case TK_MAPLE_MULTICMD: case TK_MATHEMATICA_CMD: case TK_MATHEMATICA_MULTICMD:
      return true;
    default: return false;
  }
}

void tree_yylex_skipstatement(sttreeparse* parse) {
  t_tree_loc loc{};
  for (;;) {
    const int last = parse->lasttoken;
    if (last == TK_END || ((last == ';' || last == '$') && parse->bracedepth == 0)) return;
    t_tree_yy value;
    value.text = nullptr;
    const int tok = tree_yylex(&value, &loc, parse, parse->scanner);
    if (tree_yylex_hastext(tok)) free(value.text);
  }
}

// ---------------------------------------------------------------- control

sttreeparse* tree_yylex_set_buffer(sttreeparse* parse) {
  parse->scanner = new t_treelex;
  return parse;
}

void tree_yylex_restore_buffer(sttreeparse* parse) {
  delete parse->scanner;
  parse->scanner = nullptr;
}

// Nothing is buffered beyond the reader's position, so there is nothing to drop.
void tree_yylex_onerror(sttreeparse*) {}

void tree_yylex_flushgetchar(sttreeparse* parse) {
  if (!parse->stream) return;
  if (const char* waiting = zlk_flushreadchar(parse->stream)) tree_setchar(parse, waiting);
}

static void push(sttreeparse* parse, int state) { parse->scanner->states.push_back(state); }
static bool in(const sttreeparse* parse, int state) { return parse->scanner->states.back() == state; }

void treeyylex_set_zelkstate(sttreeparse* parse) { push(parse, LEX_ZELK); }
void treeyylex_set_gnuplotstate(sttreeparse* parse) { push(parse, LEX_GNUPLOT); }
void treeyylex_set_gracestate(sttreeparse* parse) { push(parse, LEX_GRACE); }
void treeyylex_set_maplestate(sttreeparse* parse) { push(parse, LEX_MAPLE); }
void treeyylex_set_mathematicastate(sttreeparse* parse) { push(parse, LEX_MATHEMATICA); }
void treeyylex_set_commentairestate(sttreeparse* parse) { push(parse, LEX_COMMENTAIRE); }
void treeyylex_set_popstate(sttreeparse* parse) { pop_state(parse->scanner); }
bool treeisyylex_in_gnuplotstate(const sttreeparse* parse) { return in(parse, LEX_GNUPLOT); }
bool treeisyylex_in_gracestate(const sttreeparse* parse) { return in(parse, LEX_GRACE); }
bool treeisyylex_in_maplestate(const sttreeparse* parse) { return in(parse, LEX_MAPLE); }
bool treeisyylex_in_mathematicastate(const sttreeparse* parse) { return in(parse, LEX_MATHEMATICA); }
bool treeisyylex_in_commentairestate(const sttreeparse* parse) { return in(parse, LEX_COMMENTAIRE); }
int treeyylex_top_state(const t_treelex* scanner) { return scanner->states.back(); }
int treeyylex_depth(const sttreeparse* parse) { return static_cast<int>(parse->scanner->states.size()); }
bool treeisyylex_in_passthroughstate(const sttreeparse* parse) {
  const int s = parse->scanner->states.back();
  return s == LEX_GNUPLOT || s == LEX_GRACE || s == LEX_MAPLE || s == LEX_MATHEMATICA;
}

treeabs* treeyylex_get_commentaire(sttreeparse* parse) {
  treeabs* l = parse->pendingcomment;
  parse->pendingcomment = nullptr;
  return l;
}

treeabs* treeyylex_set_commentaire(sttreeparse* parse, treeabs* list) {
  treeabs* old = parse->pendingcomment;
  parse->pendingcomment = list;
  return old;
}
