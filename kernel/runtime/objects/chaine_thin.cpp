// String value: the owned text and its editing (no output layer needed).
#include "runtime/objects/chaine.h"
#include <cstdlib>
#include <cstring>
#include <memory>
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_os.h"
#include "scscp/protocol/scscp_io.h"
#include "scscp/protocol/scscp_omi.h"
#include "scscp/protocol/scscp_omnode.h"

namespace {
// Callers write to the result without a null test, so they rely on zlk_malloc not returning null.
char* checked_alloc(size_t size) { return static_cast<char*>(zlk_malloc(size)); }
}  // namespace

// An adopted buffer is later released with free(), so it must come from the malloc family. With a
// nonzero size the buffer argument is ignored, and size counts the closing null: size 1 has room
// for "" only.
t_chaine::t_chaine(char* name, unsigned long long size, char* buffer)
    : t_idcommon_tmpl<t_chaine, t_idcommon>(name), m_buffer(buffer) {
  if (size != 0) {
    m_buffer = checked_alloc(size);
    m_buffer[0] = '\0';
  }
}

t_chaine::~t_chaine() { Empty(); }

t_chaine* t_chaine::Format(const char* text) { return new t_chaine(nullptr, 0, zlk_strdup(text ? text : "")); }

t_chaine* t_chaine::Format(int n) {
  // The longest int, -2147483648, takes 11 characters and the closing null, so 16 bytes are
  // enough.
  char buf[16];
  snprintf(buf, sizeof buf, "%d", n);
  return Format(buf);
}

t_chaine* chaine_from_int(int n) { return t_chaine::Format(n); }
t_chaine* cree_chaine(char* name, unsigned size, char* buffer) { return new t_chaine(name, size, buffer); }

t_chaine* t_chaine::copy() const { return new t_chaine(nullptr, 0, duplicate()); }
t_idcommon* t_chaine::Vcopy() const { return copy(); }
char* t_chaine::duplicate() const { return m_buffer ? zlk_strdup(m_buffer) : nullptr; }
char* t_chaine::duplicatenonnull() const { return zlk_strdup(m_buffer ? m_buffer : ""); }
// The pointer is overwritten without a free, which is why the string must have no text beforehand.
void t_chaine::copyfrom(const t_chaine& other) { m_buffer = other.duplicate(); }

void t_chaine::Empty() {
  free(m_buffer);
  m_buffer = nullptr;
}

// The old text is dropped, not carried over. Emptying first also leaves a valid string without
// text if the allocation throws. Size 0 ends without a buffer.
void t_chaine::resizeBuffer(unsigned long long size) {
  Empty();
  if (size == 0) return;
  m_buffer = checked_alloc(size);
  m_buffer[0] = '\0';
}

// Counted anew at each call; 0 stands both for no text and for "", so test the buffer to tell them
// apart.
unsigned long long t_chaine::Len() const { return m_buffer ? strlen(m_buffer) : 0; }

void t_chaine::Strcat(const char* text) {
  const size_t n = Len(), m = strlen(text);
  char* b = checked_alloc(n + m + 1);
  if (n) memcpy(b, m_buffer, n);
  memcpy(b + n, text, m + 1);
  // Freed only after both copies, so text may point into this string's own buffer. Copying m + 1
  // bytes above brought the closing null along.
  free(m_buffer);
  m_buffer = b;
}

void t_chaine::ConcatSet(const char* a, const char* b) {
  const size_t n = strlen(a), m = strlen(b);
  char* t = checked_alloc(n + m + 1);
  memcpy(t, a, n);
  memcpy(t + n, b, m + 1);
  // a and b may be parts of the present text, so the old buffer goes last.
  free(m_buffer);
  m_buffer = t;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
void t_chaine::FormatSet(const char* format, const char* a) {
  // Enough for one plain %s, since the two characters of the conversion are counted as well:
  // "[%s]" with "xy" reserves 4 + 2 + 1 = 7 bytes and uses 5. A width or precision is not counted,
  // and snprintf cuts at n.
  const size_t n = strlen(format) + strlen(a) + 1;
  char* t = checked_alloc(n);
  snprintf(t, n, format, a);
  free(m_buffer);
  m_buffer = t;
}

void t_chaine::FormatSet(const char* format, const char* a, const char* b) {
  const size_t n = strlen(format) + strlen(a) + strlen(b) + 1;
  char* t = checked_alloc(n);
  snprintf(t, n, format, a, b);
  free(m_buffer);
  m_buffer = t;
}

int zlk_fprintf(t_chaine* s, const char* format) {
  // As printf without arguments, written out so that no user text reaches printf:
  // "%%" gives "%", any other character is copied.
  const size_t n = strlen(format) + 1;
  // The output is never longer than the format, because a character is either copied or skipped.
  char* t = checked_alloc(n);
  size_t k = 0;
  for (const char* p = format; *p; ++p) {
    t[k++] = *p;
    // Skips the second sign of a pair: "50%%" gives "50%" and k is 3. A single % at the end is
    // copied as it is.
    if (p[0] == '%' && p[1] == '%') ++p;
  }
  t[k] = '\0';
  s->Strcat(t);
  free(t);
  return (int)k;
}
#pragma GCC diagnostic pop

int zlk_fputs(const char* text, t_chaine* s) {
  const int len = (int)strlen(text);
  s->Strcat(text);
  return len;
}

t_chaine& t_chaine::operator=(const char* text) {
  const size_t n = strlen(text);
  // The capacity is not recorded, so the length of the present text serves as a lower bound for
  // it. Over "abcd", "abc" needs 4 bytes and reuses the buffer, while "wxyz" needs 5 and gets a
  // new one.
  if (!m_buffer || strlen(m_buffer) < n + 1) {
    free(m_buffer);
    m_buffer = checked_alloc(n + 1);
  }
  memcpy(m_buffer, text, n + 1);
  return *this;
}

bool t_chaine::cmpeq(const char* text) const { return m_buffer && strcmp(m_buffer, text) == 0; }

// Once the checks pass, 1 <= first <= last <= len holds, so the copy stays inside the text. On
// "hello", 2 to 4 gives n = 3 and copies from offset 1: "ell". An empty text has no valid range,
// so each request on it ends in one of the errors.
t_chaine* t_chaine::Extract(int first, int last) const {
  const long long len = (long long)Len();
  if (!m_buffer) {
    zlk_runerror(391);
    return nullptr;
  }
  if (last > len) {
    zlk_runerror(392, last, (int)len);
    return nullptr;
  }
  if (first <= 0) {
    zlk_runerror(393, first);
    return nullptr;
  }
  if (first > last) {
    zlk_runerror(156, first, last);
    return nullptr;
  }
  const size_t n = (size_t)(last - first + 1);
  char* t = checked_alloc(n + 1);
  memcpy(t, m_buffer + first - 1, n);
  t[n] = '\0';
  return new t_chaine(nullptr, 0, t);
}

t_chaine* chaine_concat(const t_chaine* a, const t_chaine* b) {
  const char* x = a->getBuffer();
  const char* y = b->getBuffer();
  // the text may be refused (error 436): the empty string goes with it
  std::unique_ptr<t_chaine> r(new t_chaine(nullptr, 0, nullptr));
  if (x || y) r->ConcatSet(x ? x : "", y ? y : "");
  return r.release();
}

int chaine_compare(const t_chaine* a, const t_chaine* b) {
  const char* x = a->getBuffer();
  const char* y = b->getBuffer();
  // With a text missing, the difference gives -1 when only a lacks one, 1 when only b does and 0
  // when both do. Below, the strcmp result is reduced to the same three values.
  if (!x || !y) return (x != nullptr) - (y != nullptr);
  const int c = strcmp(x, y);
  return (c > 0) - (c < 0);
}

void t_chaine::Vdebug(FILE* f) const {
  fprintf(f, " chaine{%s, value='%s'}", getName() ? getName() : "", m_buffer ? m_buffer : "");
}

int t_chaine::Vexport_openmath(t_cctx*, SCSCP_stFileclient** stream) const {
  // A string without text is sent as "", so the difference between the two is lost: the import
  // stores a buffer in either case.
  return SCSCP_io_writeOMSTR(stream, getBuffer() ? getBuffer() : "", nullptr, nullptr);
}

// Replaces the text of this object and returns it, or returns null and leaves the text alone when
// the node is not a usable OMSTR. node is the caller's cursor and must end up past the element
// that was read.
t_idcommon* t_chaine::Vimport_openmath(t_cctx*, SCSCP_stFileclient**, SCSCP_omnode_t*& node) {
  const char* name = node ? SCSCP_omnode_getname(node) : nullptr;
  const char* text = nullptr;
  if (!name || strcmp(name, "OMSTR") != 0) return nullptr;
  // the reader takes no empty text: an element without one is the empty string
  if (!SCSCP_xmlnode_readOMSTR(&node, &text)) {
    const SCSCP_omnode_t* inside = SCSCP_xmlnode_getchild(node);
    const char* content = inside ? SCSCP_xmlnode_getcontent(inside) : nullptr;
    if (content && *content) return nullptr;
    // This path relies on node still standing on the element after the refused read, so it steps
    // to the next sibling itself.
    node = SCSCP_xmlnode_getnext(node);
  }
  // Copied before the old text is freed, so a failed allocation leaves the string unchanged.
  char* copy = zlk_strdup(text ? text : "");
  Empty();
  m_buffer = copy;
  return this;
}
