// The node tree of a received OpenMath object and its readers.
#include "scscp/protocol/scscp_omnode.h"
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include "scscp/protocol/scscp_stream.h"

namespace {

// Builds the node tree of one OpenMath object out of a document's memory blocks, reads it back
// through cursors, and writes it out again as XML text. Decoders create elements by token or by
// name; each node, attribute and text copy comes from SCSCP_omdoc_allocateinnode, which charges
// new blocks to the message's budget. Nothing is freed singly, so the whole tree lives until
// SCSCP_omdoc_clear. The readers and searches change only the caller's cursor and outputs, never
// the tree. Raw text is made in two passes, one that sizes and one that writes, and the two must
// agree byte for byte.
const struct {
  // Lookups take the first matching row, so row order matters where a name occurs twice: OMI gives
  // 1, OMSTR 6, OMATP 20 and OMR 30. A kind occurs in one row only.
  int kind;
  const char* name;
  int external;
} s_tableindicename[] = {
    {1, "OMI", 1},     {129, "OMI", 1},  {2, "OMI", 1},      {3, "OMF", 2},     {5, "OMV", 3},
    {6, "OMSTR", 5},   {7, "OMSTR", 5},  {8, "OMS", 4},      {4, "OMB", 6},     {12, "OMFOREIGN", 7},
    {16, "OMA", 8},    {26, "OMBIND", 9}, {18, "OMATTR", 10}, {22, "OME", 11},   {20, "OMATP", 12},
    {28, "OMATP", 14}, {30, "OMR", 15},  {31, "OMR", 15},    {24, "OMOBJ", 13}, {259, "OMF", 2},
};

constexpr size_t kBlockSize = 64000;
// Header and data share one allocation, so the data starts this many bytes into the block.
constexpr size_t kBlockHeader = sizeof(SCSCP_buffer_list);
// Larger than any document the kernel reads: a request beyond it is a count
// gone wrong, refused before it reaches the allocator.
constexpr size_t kLargestRequest = size_t(1) << 40;

}  // namespace

// The om: prefix is accepted in either case, but the name itself must match exactly. Null and
// unknown names give 0, which SCSCP_omnode_initname takes as a refusal.
int SCSCP_omnode_typefromname(const char* name) {
  if (!name) return 0;
  if (strncasecmp(name, "om:", 3) == 0) name += 3;
  for (const auto& r : s_tableindicename)
    if (strcmp(r.name, name) == 0) return r.kind;
  return 0;
}

const char* SCSCP_omnode_namefromtype(int kind) {
  for (const auto& r : s_tableindicename)
    if (r.kind == kind) return r.name;
  return nullptr;
}

int SCSCP_omnode_externalfromtype(int kind) {
  for (const auto& r : s_tableindicename)
    if (r.kind == kind) return r.external;
  return 0;
}

int SCSCP_omnode_getexternaltype(const SCSCP_omnode_t* node) {
  return node ? SCSCP_omnode_externalfromtype(node->kind) : 0;
}
const char* SCSCP_omnode_getname(const SCSCP_omnode_t* node) {
  return node ? SCSCP_omnode_namefromtype(node->kind) : nullptr;
}
const char* SCSCP_xmlnode_getname(const SCSCP_omnode_t* node) { return SCSCP_omnode_getname(node); }

// ---------------------------------------------------------------- building

SCSCP_buffer_list* SCSCP_buffer_list_init(SCSCP_buffer_list* previous, size_t size) {
  if (size > kLargestRequest) return nullptr;
  // An ordinary request gets a full 64000-byte block; one too large for that gets a block of its
  // own. With a 24-byte header, size 63951 still gives 64000, while 63952 gives 63978. The 2 spare
  // bytes keep the capacity above the size, as the strict fit test in SCSCP_omdoc_allocateinnode
  // expects.
  const size_t total = size + 48 > kBlockSize - 1 ? size + kBlockHeader + 2 : kBlockSize;
  SCSCP_buffer_list* b = static_cast<SCSCP_buffer_list*>(SCSCP_malloc(total, nullptr));
  if (!b) return nullptr;
  b->previous = previous;
  b->data = reinterpret_cast<char*>(b) + kBlockHeader;
  b->capacity = total - kBlockHeader;
  return b;
}

void SCSCP_buffer_list_clear(SCSCP_buffer_list* block) {
  while (block) {
    // The link lies inside the block being freed, so it is read first.
    SCSCP_buffer_list* p = block->previous;
    free(block);
    block = p;
  }
}

// Checks the message's own bound first, then the pool, and lowers the budget only when both have
// room. A refusal takes nothing from either, but exhausted stays set, so later and smaller charges
// fail too.
bool SCSCP_budget_take(SCSCP_budget* budget, uint64_t bytes) {
  if (!budget) return true;
  if (budget->exhausted || bytes > budget->left) {
    budget->exhausted = 1;
    return false;
  }
  if (SCSCP_pool* pool = budget->pool) {
    // Relaxed order is enough because the counter guards no other data. When another thread
    // changes it first, the exchange reloads left and the loop tests the room again, so the
    // subtraction cannot wrap below zero.
    uint64_t left = pool->left.load(std::memory_order_relaxed);
    do {
      if (bytes > left) {
        budget->exhausted = 1;
        return false;
      }
    } while (!pool->left.compare_exchange_weak(left, left - bytes, std::memory_order_relaxed));
    // Remembered so that the reader can give exactly this amount back to the pool.
    budget->pooltaken += bytes;
  }
  budget->left -= bytes;
  return true;
}

// The caller passes what was taken, such as the pooltaken of a failed read; a larger amount would
// raise the pool above its bound.
void SCSCP_pool_give(SCSCP_pool* pool, uint64_t bytes) {
  if (pool && bytes) pool->left.fetch_add(bytes, std::memory_order_relaxed);
}

SCSCP_omdoc* SCSCP_omdoc_initbudget(SCSCP_budget* budget) {
  SCSCP_omdoc* d = static_cast<SCSCP_omdoc*>(SCSCP_malloc(sizeof(SCSCP_omdoc), nullptr));
  if (d) {
    // All zero means no block, no root and position 0; the first allocation then makes the first
    // block.
    memset(d, 0, sizeof *d);
    // Only the pointer is kept, so the budget must outlive every allocation made from this
    // document.
    d->budget = budget;
  }
  return d;
}

SCSCP_omdoc* SCSCP_omdoc_init() { return SCSCP_omdoc_initbudget(nullptr); }

// Invalidates every node, attribute and text of the document at once. It gives nothing back to the
// budget or pool; that is left to the caller.
void SCSCP_omdoc_clear(SCSCP_omdoc* document) {
  if (!document) return;
  SCSCP_buffer_list_clear(document->blocks);
  free(document);
}

SCSCP_omnode_t* SCSCP_omdoc_getrootnode(const SCSCP_omdoc* document) { return document ? document->root : nullptr; }
void SCSCP_omdoc_setrootnode(SCSCP_omdoc* document, SCSCP_omnode_t* node) { document->root = node; }

// Hands out the next piece of the newest block, or opens a new block when the piece does not fit.
// The memory is not zeroed. Null means the request was too large, memory ran out or the budget
// refused it.
void* SCSCP_omdoc_allocateinnode(SCSCP_omdoc* document, size_t size) {
  if (!document || size > kLargestRequest) return nullptr;
  // Rounding to 8 keeps later pieces aligned for pointers: 13 becomes 16. The limit tested above
  // keeps the addition from overflowing.
  size = (size + 7) & ~size_t(7);
  // A request that would fill the block to its last byte also opens a new one. What remains of the
  // older block is not used again.
  if (!document->blocks || document->position + size >= document->blocks->capacity) {
    SCSCP_buffer_list* b = SCSCP_buffer_list_init(document->blocks, size);
    if (!b) return nullptr;
    // charged before the document holds more than its message may
    if (!SCSCP_budget_take(document->budget, b->capacity + kBlockHeader)) {
      // Only the new block is released. SCSCP_buffer_list_clear would follow previous and free the
      // blocks the document still uses.
      free(b);
      return nullptr;
    }
    document->blocks = b;
    document->position = 0;
  }
  void* p = document->blocks->data + document->position;
  document->position += size;
  return p;
}

SCSCP_omnode_t* SCSCP_omdoc_allocatenode(SCSCP_omdoc* document) {
  static_assert(sizeof(SCSCP_omnode_t) <= 64, "a node fits its 64 bytes");
  return static_cast<SCSCP_omnode_t*>(SCSCP_omdoc_allocateinnode(document, 64));
}

SCSCP_omattr* SCSCP_omdoc_allocateattr(SCSCP_omdoc* document, size_t n) {
  if (n > kLargestRequest) return nullptr;
  // Room for both texts and their two terminators, rounded up to a multiple of 24, with 24 more
  // for the SCSCP_omattr in front. For cd with value arith1, n is 8, the body is 24 and the
  // request is 48.
  const size_t body = (n + 2 + 23) / 24 * 24;
  return static_cast<SCSCP_omattr*>(SCSCP_omdoc_allocateinnode(document, body + 24));
}

// Makes a detached, empty element. Zeroing matters: the null links end the lists, and a null
// binaryvalue tells the integer readers to look for text.
SCSCP_omnode_t* SCSCP_omnode_inittoken0(SCSCP_omdoc* document, int token) {
  SCSCP_omnode_t* n = SCSCP_omdoc_allocatenode(document);
  if (!n) return nullptr;
  memset(n, 0, sizeof *n);
  // Only the low six bits name the kind; 0x40 is the id flag that SCSCP_omnode_setattrID tests.
  // Token 88 (0x58) thus becomes kind 24, and 129 becomes 1.
  n->kind = token & 0x3F;
  n->nodetype = SCSCP_OMNODE_ELEMENT;
  return n;
}

// The child must be single, with a null next: lastchild is set to it, so siblings hanging behind
// it would be cut off by the next attach.
void SCSCP_omnode_attachchild(SCSCP_omnode_t* parent, SCSCP_omnode_t* child) {
  if (parent->lastchild) parent->lastchild->next = child;
  else parent->children = child;
  parent->lastchild = child;
}

// A null parent leaves the node detached.
SCSCP_omnode_t* SCSCP_omnode_inittoken(SCSCP_omdoc* document, SCSCP_omnode_t* parent, int token) {
  SCSCP_omnode_t* n = SCSCP_omnode_inittoken0(document, token);
  if (n && parent) SCSCP_omnode_attachchild(parent, n);
  return n;
}

SCSCP_omnode_t* SCSCP_omnode_initroottoken(SCSCP_omdoc* document, int token) {
  SCSCP_omnode_t* n = SCSCP_omnode_inittoken0(document, token);
  if (n) SCSCP_omdoc_setrootnode(document, n);
  return n;
}

SCSCP_omnode_t* SCSCP_omnode_initname(SCSCP_omdoc* document, SCSCP_omnode_t* parent, const char* name) {
  const int kind = SCSCP_omnode_typefromname(name);
  // Unknown names are refused before anything is allocated or attached.
  if ((kind & 0xFF) == 0) return nullptr;
  return SCSCP_omnode_inittoken(document, parent, kind);
}

// Copies value and name into one piece behind the attribute. The value needs no terminator, since
// length bounds it, but the name does. A repeated name is not replaced: both entries stay, in
// order of arrival.
int SCSCP_omnode_setattr(SCSCP_omdoc* document, SCSCP_omnode_t* node, const char* name, const char* value,
                         size_t length) {
  const size_t namelen = strlen(name);
  // Tested before the sum, so that namelen + length cannot wrap to a small request.
  if (length > kLargestRequest) return 0;
  SCSCP_omattr* a = SCSCP_omdoc_allocateattr(document, namelen + length);
  if (!a) return 0;
  char* v = reinterpret_cast<char*>(a + 1);
  memcpy(v, value, length);
  v[length] = 0;
  // The value comes first, the name right behind its terminator: for cd and arith1 the name starts
  // 7 bytes after the value.
  char* nm = v + length + 1;
  memcpy(nm, name, namelen + 1);
  a->value = v;
  a->name = nm;
  a->next = nullptr;
  SCSCP_omattr** at = &node->attributes;
  while (*at) at = &(*at)->next;
  *at = a;
  return 1;
}

int SCSCP_omnode_setattrID(SCSCP_omdoc* document, SCSCP_omnode_t* node, int token, const char* value, size_t length) {
  // Without the id flag there is nothing to store, and that counts as success.
  if (!(token & 0x40)) return 1;
  return SCSCP_omnode_setattr(document, node, "id", value, length);
}

// Adds the text as a child node, not to the element's own content. Node and copy are both
// allocated before the attach, so a failure leaves the tree unchanged.
int SCSCP_omnode_setcontent(SCSCP_omdoc* document, SCSCP_omnode_t* node, const char* text, size_t length) {
  SCSCP_omnode_t* t = SCSCP_omdoc_allocatenode(document);
  char* c = t && length < kLargestRequest ? static_cast<char*>(SCSCP_omdoc_allocateinnode(document, length + 1))
              : nullptr;
  if (!c) return 0;
  memcpy(c, text, length);
  c[length] = 0;
  memset(t, 0, sizeof *t);
  t->content = c;
  t->nodetype = SCSCP_OMNODE_TEXT;
  SCSCP_omnode_attachchild(node, t);
  return 1;
}

// Copies the bytes as they are, with no change of byte order. The length is not kept in the node,
// so the caller must supply at least the 4 bytes that the integer readers load.
int SCSCP_omnode_setbinary(SCSCP_omdoc* document, SCSCP_omnode_t* node, const void* data, size_t length) {
  void* p = SCSCP_omdoc_allocateinnode(document, length);
  if (!p) return 0;
  memcpy(p, data, length);
  node->binaryvalue = static_cast<const int32_t*>(p);
  return 1;
}

// The last entry of the arrays is reserved for the id: its name is ignored and its value is used
// only if the token has the id flag. With count 3, entries 0 and 1 become attributes and entry 2
// the id. The node is attached before its attributes are set, so a null result can leave it partly
// filled in the tree.
SCSCP_omnode_t* SCSCP_omnode_inittokenattr(SCSCP_omdoc* document, SCSCP_omnode_t* parent, int token, int count,
                                           const char* const* names, const char* const* values,
                                           const size_t* lengths) {
  SCSCP_omnode_t* n = SCSCP_omnode_inittoken(document, parent, token);
  if (!n || count <= 0) return n;
  for (int k = 0; k < count - 1; ++k)
    if (!SCSCP_omnode_setattr(document, n, names[k], values[k], lengths[k])) return nullptr;
  if (!SCSCP_omnode_setattrID(document, n, token, values[count - 1], lengths[count - 1])) return nullptr;
  return n;
}

SCSCP_omnode_t* SCSCP_omnode_inittokenattrcontent(SCSCP_omdoc* document, SCSCP_omnode_t* parent, int token,
                                                  int count, const char* const* names, const char* const* values,
                                                  const size_t* lengths, const char* text, size_t length) {
  SCSCP_omnode_t* n = SCSCP_omnode_inittokenattr(document, parent, token, count, names, values, lengths);
  // The null result does not detach the node; a caller that gets it should drop the document.
  if (n && !SCSCP_omnode_setcontent(document, n, text, length)) return nullptr;
  return n;
}

SCSCP_omnode_t* SCSCP_omnode_inittokenattrbinary(SCSCP_omdoc* document, SCSCP_omnode_t* parent, int token,
                                                 int count, const char* const* names, const char* const* values,
                                                 const size_t* lengths, const void* data, size_t length) {
  SCSCP_omnode_t* n = SCSCP_omnode_inittokenattr(document, parent, token, count, names, values, lengths);
  if (n && !SCSCP_omnode_setbinary(document, n, data, length)) return nullptr;
  return n;
}

// ---------------------------------------------------------------- navigation

SCSCP_omnode_t* SCSCP_xmlnode_getnext(const SCSCP_omnode_t* node) { return node ? node->next : nullptr; }
SCSCP_omnode_t* SCSCP_xmlnode_getchild(const SCSCP_omnode_t* node) { return node ? node->children : nullptr; }
SCSCP_omattr* SCSCP_xmlnode_getattr(const SCSCP_omnode_t* node) { return node ? node->attributes : nullptr; }
SCSCP_omattr* SCSCP_xmlattr_getnext(const SCSCP_omattr* attribute) { return attribute ? attribute->next : nullptr; }
const char* SCSCP_xmlnode_getcontent(const SCSCP_omnode_t* node) { return node ? node->content : nullptr; }
const char* SCSCP_omnode_getcontent(const SCSCP_omnode_t* node) { return SCSCP_xmlnode_getcontent(node); }

// The attribute must not be null, unlike in the navigation calls above.
int SCSCP_xmlattr_getvalue(const SCSCP_omattr* attribute, const char** name, const char** value) {
  *name = attribute->name;
  *value = attribute->value;
  return 1;
}
int SCSCP_omattr_getvalue(const SCSCP_omattr* attribute, const char** name, const char** value) {
  return SCSCP_xmlattr_getvalue(attribute, name, value);
}

// The first attribute of that name wins, whereas lastattr, used for OMS, takes the last. A null
// node gives null.
const char* SCSCP_xmlnode_findattr(const SCSCP_omnode_t* node, const char* name) {
  for (const SCSCP_omattr* a = SCSCP_xmlnode_getattr(node); a; a = a->next)
    if (strcmp(a->name, name) == 0) return a->value;
  return nullptr;
}

const char* SCSCP_xmlnode_getid(const SCSCP_omnode_t* node) { return SCSCP_xmlnode_findattr(node, "id"); }

// ---------------------------------------------------------------- readers

namespace {

// The next sibling may be a text node; nothing is skipped here.
void advance(SCSCP_omnode_t** cursor) {
  if (*cursor) *cursor = (*cursor)->next;
}

// Looks at the first child only. If that is an element its content is null, so the reader reports
// that there is no text.
const char* firstchildtext(const SCSCP_omnode_t* node) {
  return node && node->children ? node->children->content : nullptr;
}

// The value of the last attribute of that name.
const char* lastattr(const SCSCP_omnode_t* node, const char* name) {
  const char* v = nullptr;
  for (const SCSCP_omattr* a = SCSCP_xmlnode_getattr(node); a; a = a->next)
    if (strcmp(a->name, name) == 0) v = a->value;
  return v;
}

int hexdigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// The kind of the node is not checked. Success needs only the name, so *cd can be null even when 1
// is returned. A null cursor gives 0.
int SCSCP_xmlnode_readOMS(SCSCP_omnode_t** cursor, const char** cd, const char** name) {
  const SCSCP_omnode_t* n = *cursor;
  *cd = lastattr(n, "cd");
  *name = lastattr(n, "name");
  advance(cursor);
  return *name != nullptr;
}

int SCSCP_xmlnode_readOMIstr(SCSCP_omnode_t** cursor, const char** text) {
  *text = firstchildtext(*cursor);
  advance(cursor);
  return *text != nullptr;
}

namespace {

// Moves past an integer node: *binary is its value when read in binary form, else *text holds its digits.
int integernode(SCSCP_omnode_t** cursor, const int32_t** binary, const char** text) {
  const SCSCP_omnode_t* n = *cursor;
  // Moved before any test, so the cursor passes the node even when the read fails.
  advance(cursor);
  *binary = nullptr;
  *text = nullptr;
  if (!n) return 0;
  if (n->binaryvalue) {
    // Binary data of another kind, a float for example, is not taken for an int32_t.
    if (n->kind != 1) return 0;
    *binary = n->binaryvalue;
    return 1;
  }
  *text = firstchildtext(n);
  return *text != nullptr;
}

}  // namespace

int SCSCP_xmlnode_readOMIint(SCSCP_omnode_t** cursor, int* value) {
  const int32_t* binary;
  const char* t;
  if (!integernode(cursor, &binary, &t)) return 0;
  if (binary) {
    *value = *binary;
    return 1;
  }
  // strtol sets errno on overflow but does not reset it on success, so an old ERANGE would look
  // like a failure.
  errno = 0;
  const long v = strtol(t, nullptr, 10);
  // Where long has 64 bits, 3000000000 raises no ERANGE, yet it does not fit an int and is refused
  // here.
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return 0;
  *value = int(v);
  return 1;
}

int SCSCP_xmlnode_readOMIsizet(SCSCP_omnode_t** cursor, size_t* value) {
  const int32_t* binary;
  const char* t;
  if (!integernode(cursor, &binary, &t)) return 0;
  if (binary) {
    *value = size_t(int64_t(*binary));
    return 1;
  }
  errno = 0;
  const unsigned long long v = strtoull(t, nullptr, 10);
  if (errno == ERANGE) return 0;
  *value = size_t(v);
  return 1;
}

int SCSCP_xmlnode_readOMFstr(SCSCP_omnode_t** cursor, const char** text, int* base) {
  const SCSCP_omnode_t* n = *cursor;
  *base = 0;
  *text = nullptr;
  if (!n) return 0;
  // The decimal form is preferred when both attributes are present. When neither is, the cursor
  // stays, so the caller can try another reader on the same node.
  if ((*text = SCSCP_xmlnode_findattr(n, "dec")) != nullptr) *base = 10;
  else if ((*text = SCSCP_xmlnode_findattr(n, "hex")) != nullptr) *base = 16;
  else return 0;
  advance(cursor);
  return 1;
}

int SCSCP_xmlnode_readOMFdouble(SCSCP_omnode_t** cursor, double* value) {
  const SCSCP_omnode_t* n = *cursor;
  if (!n) return 0;
  if (const char* dec = SCSCP_xmlnode_findattr(n, "dec")) {
    *value = strtod(dec, nullptr);
    advance(cursor);
    return 1;
  }
  const char* hex = SCSCP_xmlnode_findattr(n, "hex");
  // Exactly 16 digits make the 8 bytes of a double; the loop below relies on that length for its
  // indexes.
  if (!hex || strlen(hex) != 16) return 0;
  unsigned char b[8];
  for (int k = 0; k < 8; ++k) {
    const int hi = hexdigit(hex[2 * k]), lo = hexdigit(hex[2 * k + 1]);
    if (hi < 0 || lo < 0) return 0;
    // Two digits make one byte in text order: 3FF0000000000000 starts with 3 * 16 + 15 = 63, then
    // 240.
    b[k] = (unsigned char)(hi * 16 + lo);
  }
  double d;
  // Copied as raw bytes, still in the order of the text; SCSCP_ntohd then turns them into the
  // host's value.
  memcpy(&d, b, 8);
  *value = SCSCP_ntohd(d);
  advance(cursor);
  return 1;
}

int SCSCP_xmlnode_readOMSTR(SCSCP_omnode_t** cursor, const char** text) {
  const char* t = firstchildtext(*cursor);
  // An empty string counts as not found, and the cursor stays on the node.
  if (!t || !*t) return 0;
  *text = t;
  advance(cursor);
  return 1;
}

int SCSCP_xmlnode_readOMR(SCSCP_omnode_t** cursor, const char** href) {
  const char* h = SCSCP_xmlnode_findattr(*cursor, "href");
  if (!h) return 0;
  *href = h;
  advance(cursor);
  return 1;
}

int SCSCP_xmlnode_readOMV(SCSCP_omnode_t** cursor, const char** name) {
  const SCSCP_omnode_t* n = *cursor;
  *name = SCSCP_xmlnode_findattr(n, "name");
  // A variable without a name attribute may carry its name as text.
  if (!*name) *name = firstchildtext(n);
  advance(cursor);
  return *name != nullptr;
}

// ---------------------------------------------------------------- searching

int SCSCP_omnode_movetotagtype(SCSCP_omnode_t** cursor, int kind, int descend, int stepinto) {
  // Without descend, only the siblings from the cursor on are searched, and a failure leaves the
  // cursor null. With descend, the search goes down and a failure leaves the cursor where it was.
  SCSCP_omnode_t* n = *cursor;
  SCSCP_omnode_t* match = nullptr;
  if (!descend) {
    while (n && !(n->nodetype == SCSCP_OMNODE_ELEMENT && n->kind == kind)) n = n->next;
    *cursor = n;
    match = n;
  } else {
    while (n) {
      // The descent passes text nodes sideways but enters the first element it meets and never
      // returns to that element's siblings. In an OMATTR holding OMATP and then OMA, a search for
      // OMA goes into OMATP and misses it. Text nodes have kind 0, which is why nodetype is tested
      // before kind.
      if (n->nodetype != SCSCP_OMNODE_ELEMENT) n = n->next;
      else if (n->kind == kind) {
        match = n;
        break;
      } else n = n->children;
    }
    if (match) *cursor = match;
  }
  if (!match) return 0;
  // For an element without children the cursor becomes null, although the result is still 1.
  if (stepinto) *cursor = match->children;
  return 1;
}

int SCSCP_omnode_movetotag(SCSCP_omnode_t** cursor, const char* name, int descend, int stepinto) {
  // A name stands for the kind of its first table row, so OMSTR searches for 6 and does not find
  // 7.
  return SCSCP_omnode_movetotagtype(cursor, SCSCP_omnode_typefromname(name), descend, stepinto);
}
int SCSCP_xmlnode_movetotag(SCSCP_omnode_t** cursor, const char* name, int descend, int stepinto) {
  return SCSCP_omnode_movetotag(cursor, name, descend, stepinto);
}

// On success the cursor stands on the first child, ready for the readers.
int SCSCP_xmlnode_readbeginOMOBJ(SCSCP_omnode_t** cursor) { return SCSCP_omnode_movetotagtype(cursor, 24, 1, 1); }
int SCSCP_xmlnode_readbeginOMA(SCSCP_omnode_t** cursor) { return SCSCP_omnode_movetotagtype(cursor, 16, 1, 1); }
int SCSCP_xmlnode_readbeginOMATTR(SCSCP_omnode_t** cursor) { return SCSCP_omnode_movetotagtype(cursor, 18, 1, 1); }
int SCSCP_xmlnode_readbeginOMATP(SCSCP_omnode_t** cursor) { return SCSCP_omnode_movetotagtype(cursor, 20, 1, 1); }

// Scans forward through the siblings and stops just behind the matching symbol, where its value is
// expected. Symbols passed on the way are left behind, so pairs must be asked for in document
// order or from a saved cursor.
int SCSCP_xmlnode_readcheckOMS(SCSCP_omnode_t** cursor, const char* cd, const char* name) {
  for (;;) {
    if (!SCSCP_omnode_movetotagtype(cursor, 8, 0, 0)) return 0;
    const char *c = nullptr, *n = nullptr;
    // Reading also moves past the symbol, which is what makes the loop end. A symbol without a
    // name stops the search, so n is not null in the comparison below.
    if (!SCSCP_xmlnode_readOMS(cursor, &c, &n)) return 0;
    if (c && strcmp(c, cd) == 0 && strcmp(n, name) == 0) return 1;
  }
}

int SCSCP_xmlnode_readpairOMSOMSTR(SCSCP_omnode_t** cursor, const char* cd, const char* name, const char** text) {
  // The value must directly follow the symbol. If it is not a non-empty string, the call fails
  // with the cursor left on that node; the integer pairs move past it instead.
  return SCSCP_xmlnode_readcheckOMS(cursor, cd, name) && SCSCP_xmlnode_readOMSTR(cursor, text);
}
int SCSCP_xmlnode_readpairOMSOMIsizet(SCSCP_omnode_t** cursor, const char* cd, const char* name, size_t* value) {
  return SCSCP_xmlnode_readcheckOMS(cursor, cd, name) && SCSCP_xmlnode_readOMIsizet(cursor, value);
}
int SCSCP_xmlnode_readpairOMSOMIint(SCSCP_omnode_t** cursor, const char* cd, const char* name, int* value) {
  return SCSCP_xmlnode_readcheckOMS(cursor, cd, name) && SCSCP_xmlnode_readOMIint(cursor, value);
}

// ---------------------------------------------------------------- raw text

size_t SCSCP_xmlescape_size(const char* text, size_t length, bool attribute) {
  // Each case must count exactly what SCSCP_xmlescape writes, because buffers are allocated from
  // this sum. As text, a<b takes 1 + 4 + 1 = 6 bytes.
  size_t n = 0;
  for (size_t k = 0; k < length; ++k) switch (text[k]) {
      case '&': n += 5; break;
      case '<': n += 4; break;
      case '>': n += attribute ? 1 : 4; break;
      case '"': n += attribute ? 6 : 1; break;
      default: n += 1;
    }
  return n;
}

// Writes no terminator and checks no bound; out must have room for SCSCP_xmlescape_size bytes.
char* SCSCP_xmlescape(char* out, const char* text, size_t length, bool attribute) {
  auto put = [&](const char* s, size_t n) {
    memcpy(out, s, n);
    out += n;
  };
  for (size_t k = 0; k < length; ++k) switch (text[k]) {
      case '&': put("&amp;", 5); break;
      case '<': put("&lt;", 4); break;
      case '>':
        if (attribute) *out++ = '>';
        else put("&gt;", 4);
        break;
      case '"':
        if (attribute) put("&quot;", 6);
        else *out++ = '"';
        break;
      default: *out++ = text[k];
    }
  return out;
}

size_t SCSCP_omattr_getrawstring_computesize(const SCSCP_omattr* a) {
  // The 3 are the equals sign and two quotes: cd="arith1" takes 2 + 6 + 3 = 11.
  return strlen(a->name) + SCSCP_xmlescape_size(a->value, strlen(a->value), true) + 3;
}

char* SCSCP_omattr_sdump(char* buffer, const SCSCP_omattr* a) {
  const size_t n = strlen(a->name);
  memcpy(buffer, a->name, n);
  buffer += n;
  *buffer++ = '=';
  *buffer++ = '"';
  buffer = SCSCP_xmlescape(buffer, a->value, strlen(a->value), true);
  *buffer++ = '"';
  return buffer;
}

size_t SCSCP_omnode_getrawstring_computesize(const SCSCP_omnode_t* node) {
  if (!node) return 0;
  if (node->nodetype == SCSCP_OMNODE_TEXT) return SCSCP_xmlescape_size(node->content, strlen(node->content), false);
  const char* name = SCSCP_omnode_getname(node);
  const size_t nl = name ? strlen(name) : 0;
  // Counts the opening bracket and the name. An OMI with text 5 adds up to 4 + 1 + 1 + 3 + 3 = 12,
  // the length of its element with both tags.
  size_t n = 1 + nl;
  for (const SCSCP_omattr* a = node->attributes; a; a = a->next) n += 1 + SCSCP_omattr_getrawstring_computesize(a);
  // An element without children is closed in place, which takes 2 bytes and no end tag.
  if (!node->children) return n + 2;
  n += 1;
  for (const SCSCP_omnode_t* c = node->children; c; c = c->next) n += SCSCP_omnode_getrawstring_computesize(c);
  return n + nl + 3;
}

char* SCSCP_omnode_sdump(char* buffer, const SCSCP_omnode_t* node) {
  if (!node) return buffer;
  if (node->nodetype == SCSCP_OMNODE_TEXT) return SCSCP_xmlescape(buffer, node->content, strlen(node->content), false);
  const char* name = SCSCP_omnode_getname(node);
  // A kind outside the table is written with an empty name, matching the length 0 used in the size
  // pass.
  if (!name) name = "";
  const size_t nl = strlen(name);
  *buffer++ = '<';
  memcpy(buffer, name, nl);
  buffer += nl;
  for (const SCSCP_omattr* a = node->attributes; a; a = a->next) {
    *buffer++ = ' ';
    buffer = SCSCP_omattr_sdump(buffer, a);
  }
  if (!node->children) {
    *buffer++ = '/';
    *buffer++ = '>';
    return buffer;
  }
  *buffer++ = '>';
  for (const SCSCP_omnode_t* c = node->children; c; c = c->next) buffer = SCSCP_omnode_sdump(buffer, c);
  *buffer++ = '<';
  *buffer++ = '/';
  memcpy(buffer, name, nl);
  buffer += nl;
  *buffer++ = '>';
  return buffer;
}

char* SCSCP_omnode_getrawstring(const SCSCP_omnode_t* node, SCSCP_status* status) {
  const size_t n = SCSCP_omnode_getrawstring_computesize(node);
  // One byte more than the computed size, for the terminator. A null node thus gives an empty
  // string, not null. Release the result with free.
  char* s = static_cast<char*>(SCSCP_malloc(n + 1, status));
  if (!s) return nullptr;
  char* end = SCSCP_omnode_sdump(s, node);
  *end = 0;
  return s;
}

void SCSCP_omattr_dump(FILE* file, const SCSCP_omattr* a) {
  char* s = static_cast<char*>(SCSCP_malloc(SCSCP_omattr_getrawstring_computesize(a) + 1, nullptr));
  if (!s) return;
  *SCSCP_omattr_sdump(s, a) = 0;
  fputs(s, file);
  free(s);
}

void SCSCP_omnode_dump(FILE* file, const SCSCP_omnode_t* node) {
  // Only the top node's type is checked here; a null node passes and prints nothing.
  if (node && node->nodetype != SCSCP_OMNODE_ELEMENT && node->nodetype != SCSCP_OMNODE_TEXT) {
    fputs("unknown XML node type\n", file);
    return;
  }
  if (char* s = SCSCP_omnode_getrawstring(node, nullptr)) {
    fputs(s, file);
    free(s);
  }
}

// Starts at the root and adds no line break. A null document or one without a root prints nothing.
void SCSCP_omdoc_dump(FILE* file, const SCSCP_omdoc* document) {
  SCSCP_omnode_dump(file, SCSCP_omdoc_getrootnode(document));
}
