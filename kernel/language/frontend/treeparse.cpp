// Shared source text, the parse record and the character reader.
#include "language/frontend/treeparse.h"
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include "runtime/console/console.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// ---------------------------------------------------------------- shared text

static std::atomic_ref<int32_t> refs(treesharedcode* c) { return std::atomic_ref<int32_t>(c->references); }

treesharedcode* treesharedcode_new(char* name, const char* text, int length, int ownsText) {
  treesharedcode* c = static_cast<treesharedcode*>(zlk_malloc(sizeof(treesharedcode), "SYSCHECKMALLOC"));
  c->name = name ? zlk_strdup(name) : nullptr;
  c->text = const_cast<char*>(text);
  c->references = 1;
  c->length = length;
  c->ownstext = ownsText;
  c->capacity = 0;
  return c;
}

void treesharedcode_attach(treesharedcode* code) {
  if (code) refs(code).fetch_add(1);
}

void treesharedcode_detach(treesharedcode* code) {
  if (!code || refs(code).fetch_sub(1) != 1) return;
  if (code->ownstext) free(code->text);
  free(code->name);
  free(code);
}

int treesharedcode_countline(const treesharedcode* code) {
  if (!code || !code->text) return 0;
  int n = 0;
  for (int i = 0; i < code->length && code->text[i]; ++i) n += code->text[i] == '\n';
  return n;
}

int treesharedcode_countline(const treesharedcode* code, const t_tree_loc* loc) {
  if (!code || !code->text || !loc) return 0;
  int from = loc->tl_first_offset < 0 ? 0 : loc->tl_first_offset;
  int to = loc->tl_last_offset < code->length ? loc->tl_last_offset : code->length;
  int n = 0;
  for (int i = from; i < to; ++i) n += code->text[i] == '\n';
  return n;
}

// ---------------------------------------------------------------- parse record

void tree_initparse_common(sttreeparse& parse) {
  parse.root = nullptr;
  parse.savedcomments = nullptr;
  parse.stream = nullptr;
  parse.pendingcomment = nullptr;
  parse.position = 0;
  parse.blockdepth = 0;
  parse.endofinput = 0;
  parse.commentdepth = 0;
  parse.newstatement = 1;
  parse.bracedepth = 0;
  parse.lasttoken = -1;
  parse.abandoned = 0;
  parse.quitstatus = -1;
}

void tree_setchar(sttreeparse* parse, const char* text) { tree_setchar(parse, text, strlen(text)); }

void tree_setchar(sttreeparse* parse, const char* text, size_t add) {
  treesharedcode* old = parse->code;
  if (!old || !old->text) {
    if (add + 1 > size_t(INT_MAX)) {
      zlk_runerror(375, -1LL);  // a text past 2 GB is refused, the session goes on
      return;
    }
    char* t = static_cast<char*>(zlk_malloc(add + 1, "SYSCHECKMALLOCSIZE"));
    memcpy(t, text, add);
    t[add] = '\0';
    parse->code = treesharedcode_new(nullptr, t, int(add + 1), 1);
    parse->code->capacity = int32_t(add + 1);
    treesharedcode_detach(old);
    return;
  }
  size_t len = size_t(old->length);
  // console texts carry their terminating zero in the length: the new text goes
  // over it
  size_t keep = len > 0 && old->text[len - 1] == '\0' ? len - 1 : len;
  size_t need = keep + add + 1;
  if (need > size_t(INT_MAX)) {
    zlk_runerror(375, -1LL);
    return;
  }
  // A long line arrives in many pieces: the text grows geometrically, in place
  // while nothing but this parse holds it, so reading it stays linear.
  size_t grown = need;
  if (len <= size_t(INT_MAX) / 2 && need < 2 * len) grown = 2 * len;
  if (grown > size_t(INT_MAX)) grown = size_t(INT_MAX);
  const bool alone = old->ownstext && refs(old).load() == 1;
  if (alone && size_t(old->capacity) >= need) {
    memcpy(old->text + keep, text, add);
    old->text[keep + add] = '\0';
    old->length = int32_t(need);
    return;
  }
  if (alone) {
    char* t = static_cast<char*>(zlk_realloc(old->text, grown, "SYSCHECKMALLOCSIZE"));
    memcpy(t + keep, text, add);
    t[keep + add] = '\0';
    old->text = t;
    old->length = int32_t(need);
    old->capacity = int32_t(grown);
    return;
  }
  // Trees or frames still hold the old text: they keep it as it is.
  char* t = static_cast<char*>(zlk_malloc(grown, "SYSCHECKMALLOCSIZE"));
  memcpy(t, old->text, keep);
  memcpy(t + keep, text, add);
  t[keep + add] = '\0';
  parse->code = treesharedcode_new(nullptr, t, int(need), 1);
  parse->code->capacity = int32_t(grown);
  treesharedcode_detach(old);
}

int tree_getchar(sttreeparse* parse) {
  treesharedcode* c = parse->code;
  if (parse->stream) {
    // the last place of a console text is its terminating zero
    if (c && c->text && parse->position < c->length - 1) {
      parse->endofinput = 0;
      return static_cast<unsigned char>(c->text[parse->position++]);
    }
    // the end of the input, once met, is not asked for again (nor prompted for)
    if (parse->endofinput || parse->abandoned) return -1;
    // a token read and no end of statement after it: the line continues one
    const int last = parse->lasttoken;
    const bool pending = last != -1 && !((last == ';' || last == '$') && parse->bracedepth == 0) &&
                         !treeisyylex_in_passthroughstate(parse) && !treeisyylex_in_commentairestate(parse);
    setprompt_pending(pending, zlk_readchar_interactive(parse->stream));
    // Memory running out while the line is read or kept is error 436 there:
    // the statement begun goes as one dropped at the console, unread.
    try {
      t_zlk_recoverable recoverable;
      const char* line = zlk_readchar(parse->stream);
      setprompt_pending(false, false);
      if (!line) {
        parse->endofinput = 1;
        return -1;
      }
      // dropped at the console: what it read of the statement ends here, unread
      if (zlk_takeabandon()) {
        parse->abandoned = 1;
        return -1;
      }
      parse->endofinput = 0;
      tree_setchar(parse, line, zlk_readchar_length());
    } catch (const std::bad_alloc& e) {
      setprompt_pending(false, false);
      zlk_runnomemory(e);
      parse->abandoned = 1;
      return -1;
    }
    c = parse->code;
    if (parse->position >= c->length - 1) return -1;  // an empty line
    return static_cast<unsigned char>(c->text[parse->position++]);
  }
  if (!c || !c->text || parse->position >= c->length) return -1;
  return static_cast<unsigned char>(c->text[parse->position++]);
}

void tree_ungetchar(int, sttreeparse* parse) {
  if (parse->position > 0) --parse->position;
}

// ---------------------------------------------------------------- whole texts

int tree_parse_text(sttreeparse& parse, const char* text, const char* name) {
  tree_initparse_common(parse);
  size_t n = strlen(text);
  if (n > size_t(INT_MAX)) {
    zlk_runerror(375, -1LL);
    return 1;
  }
  parse.code = treesharedcode_new(const_cast<char*>(name), text, int(n), 0);
  parse.scanner = nullptr;
  tree_yylex_set_buffer(&parse);
  int r = treebisonparse(&parse);
  tree_yylex_restore_buffer(&parse);
  return r;
}

void tree_parse_release(sttreeparse& parse) {
  tree_delete(parse.root);
  parse.root = nullptr;
  tree_delete(parse.pendingcomment);
  parse.pendingcomment = nullptr;
  lpara_delete(parse.savedcomments);
  parse.savedcomments = nullptr;
  treesharedcode_detach(parse.code);
  parse.code = nullptr;
}
