// The decoder of binary OpenMath. It works in place in its 16000-byte input
// buffer: every length is checked against what the buffer can hold before a
// byte is copied, and nesting stops at the XML decoder's depth.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "scscp/protocol/scscp_read.h"

namespace {

constexpr size_t kCapacity = 16000;

}  // namespace

int SCSCP_buffer_init(SCSCP_buffer* buffer, SCSCP_readcallback callback, void* context, SCSCP_status* status) {
  buffer->data = static_cast<unsigned char*>(SCSCP_malloc(kCapacity, status));
  buffer->capacity = kCapacity;
  buffer->position = buffer->end = 0;
  buffer->callback = callback;
  buffer->context = context;
  return buffer->data != nullptr;
}

void SCSCP_buffer_clear(SCSCP_buffer* buffer) {
  free(buffer->data);
  buffer->data = nullptr;
}

int SCSCP_buffer_peekuchar(SCSCP_buffer* b, unsigned char* byte) {
  if (b->position >= b->end) {
    const int n = b->callback(b->context, reinterpret_cast<char*>(b->data), int(b->capacity));
    if (n <= 0) return 0;
    b->position = 0;
    b->end = size_t(n);
  }
  *byte = b->data[b->position];
  return 1;
}

int SCSCP_buffer_getuchar(SCSCP_buffer* b, unsigned char* byte) {
  if (!SCSCP_buffer_peekuchar(b, byte)) return 0;
  ++b->position;
  return 1;
}

int SCSCP_buffer_getchar(SCSCP_buffer* b, unsigned char* byte) { return SCSCP_buffer_getuchar(b, byte); }

const unsigned char* SCSCP_buffer_loaducharn(SCSCP_buffer* b, size_t n) {
  if (n > b->capacity) return nullptr;
  if (b->end - b->position < n) {
    const size_t unread = b->end - b->position;
    memmove(b->data, b->data + b->position, unread);
    b->position = 0;
    b->end = unread;
    // The callback may deliver less than asked: call it until the bytes are there.
    while (b->end < n) {
      const int got = b->callback(b->context, reinterpret_cast<char*>(b->data + b->end), int(b->capacity - b->end));
      if (got <= 0) return nullptr;
      b->end += size_t(got);
    }
  }
  const unsigned char* p = b->data + b->position;
  b->position += n;
  return p;
}

int SCSCP_buffer_getucharn(SCSCP_buffer* b, unsigned char* destination, size_t n) {
  const unsigned char* p = SCSCP_buffer_loaducharn(b, n);
  if (!p) return 0;
  memcpy(destination, p, n);
  return 1;
}

namespace {

uint32_t be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The lengths of count texts (one more when the token carries an identifier),
// then their bytes in one piece; each handed on as a pointer and a length.
int getustring(SCSCP_buffer* b, int count, size_t* lengths, const char** pointers, int token) {
  if (token & 0x40) ++count;
  uint64_t total = 0;
  for (int k = 0; k < count; ++k) {
    if (token & 0x80) {
      const unsigned char* p = SCSCP_buffer_loaducharn(b, 4);
      if (!p) return 0;
      lengths[k] = be32(p);
    } else {
      unsigned char c;
      if (!SCSCP_buffer_getuchar(b, &c)) return 0;
      lengths[k] = c;
    }
    if (k == 0 && (token & 0x1F) == 2) ++lengths[k];
    total += lengths[k];
  }
  if (total > kCapacity) return 0;
  const unsigned char* p = total ? SCSCP_buffer_loaducharn(b, size_t(total)) : b->data;
  if (!p) return 0;
  for (int k = 0; k < count; ++k) {
    pointers[k] = reinterpret_cast<const char*>(p);
    p += lengths[k];
  }
  return count;
}

SCSCP_omnode_t* parse(SCSCP_omdoc* doc, SCSCP_omnode_t* parent, SCSCP_buffer* b, int depth);

// A new node for the token, with the identifier that follows the token when it has one.
SCSCP_omnode_t* nodewithid(SCSCP_omdoc* doc, SCSCP_omnode_t* parent, SCSCP_buffer* b, int token) {
  SCSCP_omnode_t* n = SCSCP_omnode_inittoken(doc, parent, token);
  if (!n) return nullptr;
  if (token & 0x40) {
    size_t l[1];
    const char* p[1];
    if (!getustring(b, 0, l, p, token) || !SCSCP_omnode_setattr(doc, n, "id", p[0], l[0])) return nullptr;
  }
  return n;
}

SCSCP_omnode_t* omichar(SCSCP_omdoc* doc, SCSCP_omnode_t* parent, SCSCP_buffer* b, int token) {
  // the identifier is kept before the next load moves the buffer's bytes
  SCSCP_omnode_t* n = nodewithid(doc, parent, b, token);
  if (!n) return nullptr;
  int32_t v;
  if (token & 0x80) {
    const unsigned char* p = SCSCP_buffer_loaducharn(b, 4);
    if (!p) return nullptr;
    v = int32_t(be32(p));
  } else {
    unsigned char c;
    if (!SCSCP_buffer_getuchar(b, &c)) return nullptr;
    v = int8_t(c);
  }
  char text[16];
  const int len = snprintf(text, sizeof text, "%ld", long(v));
  if (!SCSCP_omnode_setcontent(doc, n, text, size_t(len)) || !SCSCP_omnode_setbinary(doc, n, &v, sizeof v))
    return nullptr;
  return n;
}

// A token of texts: names[k] the attribute each text becomes, or null for the
// one text that becomes the content.
SCSCP_omnode_t* omtexts(SCSCP_omdoc* doc, SCSCP_omnode_t* parent, SCSCP_buffer* b, int token, int count,
                        const char* const* names) {
  size_t l[4];
  const char* p[4];
  const int got = getustring(b, count, l, p, token);
  if (!got) return nullptr;
  SCSCP_omnode_t* n = SCSCP_omnode_inittoken(doc, parent, token);
  if (!n) return nullptr;
  if ((token & 0x40) && !SCSCP_omnode_setattr(doc, n, "id", p[count], l[count])) return nullptr;
  for (int k = 0; k < count; ++k) {
    // an empty string has no text, as in XML
    const int ok = names[k] ? SCSCP_omnode_setattr(doc, n, names[k], p[k], l[k])
                            : l[k] == 0 || SCSCP_omnode_setcontent(doc, n, p[k], l[k]);
    if (!ok) return nullptr;
  }
  return n;
}

SCSCP_omnode_t* omf(SCSCP_omdoc* doc, SCSCP_omnode_t* parent, SCSCP_buffer* b, int token) {
  size_t l[1] = {0};
  const char* p[1] = {nullptr};
  char id[256 + 1];
  if ((token & 0x40) && !getustring(b, 0, l, p, token)) return nullptr;
  const bool hasid = token & 0x40;
  // the identifier is copied out before the 8 bytes are loaded
  char* idcopy = nullptr;
  if (hasid) {
    idcopy = l[0] < sizeof id ? id : static_cast<char*>(SCSCP_malloc(l[0] + 1, nullptr));
    if (!idcopy) return nullptr;
    memcpy(idcopy, p[0], l[0]);
  }
  const unsigned char* bytes = SCSCP_buffer_loaducharn(b, 8);
  SCSCP_omnode_t* n = bytes ? SCSCP_omnode_inittoken(doc, parent, token) : nullptr;
  if (n) {
    static const char digits[] = "0123456789ABCDEF";
    char hex[17];
    for (int k = 0; k < 8; ++k) {
      hex[2 * k] = digits[bytes[k] >> 4];
      hex[2 * k + 1] = digits[bytes[k] & 15];
    }
    hex[16] = 0;
    if (!SCSCP_omnode_setattr(doc, n, "hex", hex, 16) || (hasid && !SCSCP_omnode_setattr(doc, n, "id", idcopy, l[0])))
      n = nullptr;
  }
  if (idcopy && idcopy != id) free(idcopy);
  return n;
}

// 0 at the end of the input, 1 when the end token came (it is consumed), -1
// for any other byte (left for the next child).
int parsetest(int endtoken, SCSCP_buffer* b) {
  unsigned char c;
  if (!SCSCP_buffer_peekuchar(b, &c)) return 0;
  if (c != endtoken) return -1;
  ++b->position;
  return 1;
}

SCSCP_omnode_t* omsimple(SCSCP_omdoc* doc, SCSCP_omnode_t* parent, SCSCP_buffer* b, int token, int endtoken,
                         int depth) {
  SCSCP_omnode_t* n = nodewithid(doc, parent, b, token);
  if (!n) return nullptr;
  int t;
  do {
    if (!parse(doc, n, b, depth + 1)) return nullptr;
    t = parsetest(endtoken, b);
  } while (t == -1);
  return t == 1 ? n : nullptr;
}

SCSCP_omnode_t* parse(SCSCP_omdoc* doc, SCSCP_omnode_t* parent, SCSCP_buffer* b, int depth) {
  if (depth > SCSCP_MAXDEPTH) return nullptr;
  unsigned char token;
  if (!SCSCP_buffer_getuchar(b, &token)) return nullptr;
  static const char* const kContent[] = {nullptr};
  static const char* const kName[] = {"name"};
  static const char* const kHref[] = {"href"};
  static const char* const kSymbol[] = {"cd", "name"};
  switch (token & 0x1F) {
    case 1: return omichar(doc, parent, b, token);
    case 2:
    case 6: return omtexts(doc, parent, b, token, 1, kContent);
    case 3: return omf(doc, parent, b, token);
    case 5: return omtexts(doc, parent, b, token, 1, kName);
    case 8: return omtexts(doc, parent, b, token, 2, kSymbol);
    case 31: return omtexts(doc, parent, b, token, 1, kHref);
    case 16: return omsimple(doc, parent, b, token, 17, depth);
    case 18: return omsimple(doc, parent, b, token, 19, depth);
    case 20: return omsimple(doc, parent, b, token, 21, depth);
    case 22: return omsimple(doc, parent, b, token, 23, depth);
    default: return nullptr;
  }
}

bool readOMOBJ(SCSCP_omdoc* doc, SCSCP_buffer* b) {
  unsigned char c;
  if (!SCSCP_buffer_getuchar(b, &c) || (c & 0x1F) != 24) return false;
  if ((c & 0x80) && !SCSCP_buffer_loaducharn(b, 2)) return false;
  SCSCP_omnode_t* root = SCSCP_omnode_initroottoken(doc, 24);
  if (!root || !parse(doc, root, b, 1)) return false;
  return SCSCP_buffer_getuchar(b, &c) && c == 25;
}

}  // namespace

SCSCP_omdoc* SCSCP_DOMbinaryReadIO(SCSCP_readcallback callback, void* context, SCSCP_budget* budget) {
  SCSCP_buffer b;
  if (!SCSCP_buffer_init(&b, callback, context, nullptr)) return nullptr;
  SCSCP_omdoc* doc = SCSCP_omdoc_initbudget(budget);
  if (doc && !readOMOBJ(doc, &b)) {
    SCSCP_omdoc_clear(doc);
    doc = nullptr;
  }
  SCSCP_buffer_clear(&b);
  return doc;
}
