// Lines, framing and the XML decoder. The framing hands a decoder exactly the
// bytes before the instruction that closes the object; whatever follows that
// instruction stays in the stream's read-ahead buffer for the next read.
#include "scscp/protocol/scscp_read.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include "scscp/protocol/scscp_io.h"
#include "scscp/protocol/scscp_xmllib.h"

namespace {

SCSCP_xmllibfunction s_xmllib = nullptr;

// A failed read of the channel: a read bound that ran out is a system failure
// (-3), anything else the given code.
int readfailure(int otherwise) { return errno == ETIMEDOUT ? SCSCP_STATUS_ERRNO : otherwise; }

const char kPI[] = "<?scscp";
constexpr int kPILength = sizeof kPI - 1;

}  // namespace

void SCSCP_setxmllib(SCSCP_xmllibfunction get) { s_xmllib = get; }

// ---------------------------------------------------------------- lines

int SCSCP_sc_readline(SCSCP_stFileclient* stream, char* line, size_t limit, SCSCP_status* status) {
  if (!stream || limit < 2) {
    SCSCP_status_seterror(status, SCSCP_STATUS_CLIENTOBJECTNULL);
    return 0;
  }
  size_t n = 0;
  const int held = stream->readaheadlength;
  if (held > 0) {
    const char* lf = static_cast<const char*>(memchr(stream->readahead, '\n', size_t(held)));
    if (lf && size_t(lf - stream->readahead) < limit - 1) {
      const size_t k = size_t(lf - stream->readahead);
      memcpy(line, stream->readahead, k);
      line[k] = 0;
      memmove(stream->readahead, lf + 1, size_t(held) - k - 1);
      stream->readaheadlength = int32_t(size_t(held) - k - 1);
      stream->readahead[stream->readaheadlength] = 0;
      return 1;
    }
    // The start of a line without its end: the rest comes from the channel.
    n = size_t(held) < limit - 1 ? size_t(held) : limit - 1;
    memcpy(line, stream->readahead, n);
    memmove(stream->readahead, stream->readahead + n, size_t(held) - n);
    stream->readaheadlength = int32_t(size_t(held) - n);
    stream->readahead[stream->readaheadlength] = 0;
  }
  while (n < limit - 1) {
    char c;
    const ssize_t r = SCSCP_fileio_read(&stream->read, &c, 1);
    if (r <= 0) {
      SCSCP_status_seterror(status, r < 0 ? readfailure(SCSCP_STATUS_RECVQUIT) : SCSCP_STATUS_RECVQUIT);
      return 0;
    }
    if (c == '\n') {
      line[n] = 0;
      return 1;
    }
    line[n++] = c;
  }
  line[n] = 0;
  SCSCP_status_seterror(status, SCSCP_STATUS_RECVQUIT);
  return 0;
}

// ---------------------------------------------------------------- framing

namespace {

void lookforinstruction(SCSCP_readstream* s, int from) {
  if (s->instructionfound) return;
  if (from < 0) from = 0;
  const char* p = SCSCP_findstr(s->buffer + from, kPI, size_t(s->held - from));
  if (p) {
    s->instructionfound = 1;
    s->instructionposition = int32_t(p - s->buffer);
  }
}

// How many bytes of the buffer's end could begin an instruction that the next
// read completes: they are held back, not handed to a decoder.
int partialinstruction(const SCSCP_readstream* s) {
  for (int k = kPILength - 1; k > 0; --k)
    if (s->held >= k && memcmp(s->buffer + s->held - k, kPI, size_t(k)) == 0) return k;
  return 0;
}

// Hands k bytes from the start of the buffer to the destination.
void deliver(SCSCP_readstream* s, char* destination, int k) {
  memcpy(destination, s->buffer, size_t(k));
  memmove(s->buffer, s->buffer + k, size_t(s->held - k));
  s->held -= k;
  s->buffer[s->held] = 0;
  if (s->instructionfound) s->instructionposition -= k;
}

int readmore(SCSCP_readstream* s, int ask) {
  if (s->budget && s->budget->exhausted) return 0;
  const ssize_t n = SCSCP_fileio_read(s->channel, s->buffer + s->held, size_t(ask));
  if (n <= 0) {
    if (n < 0 && errno == ETIMEDOUT) SCSCP_status_seterror(&s->status, SCSCP_STATUS_ERRNO);
    return 0;
  }
  // the bytes of one message are charged as they come, before a decoder builds
  // anything from them
  if (!SCSCP_budget_take(s->budget, uint64_t(n))) return 0;
  s->held += int32_t(n);
  s->buffer[s->held] = 0;
  return 1;
}

}  // namespace

int SCSCP_readstream_pre(SCSCP_readstream* s, char* destination, int wanted) {
  if (wanted <= 0) return 0;
  if (s->instructionfound) {
    // the object bytes still held before the instruction, then the end
    const int k = s->instructionposition < wanted ? s->instructionposition : wanted;
    if (k > 0) deliver(s, destination, k);
    return k;
  }
  int delivered = 0;
  while (delivered < wanted && !s->instructionfound) {
    if (s->held < wanted - delivered) {
      int ask = wanted - s->held - delivered;
      if (ask > SCSCP_READAHEAD_SIZE - s->held) ask = SCSCP_READAHEAD_SIZE - s->held;
      if (ask <= 0) {
        const int k = s->held - partialinstruction(s);
        deliver(s, destination + delivered, k);
        delivered += k;
        if (k == 0) break;
        continue;
      }
      const int before = s->held;
      if (!readmore(s, ask)) return -1;
      lookforinstruction(s, before - (kPILength - 1));
      if (s->instructionfound) {
        int k = s->instructionposition;
        if (k > wanted - delivered) k = wanted - delivered;
        if (k > 0) deliver(s, destination + delivered, k);
        delivered += k;
        break;
      }
    } else {
      // the start of an instruction at the end waits for the bytes that tell
      int k = std::min(wanted - delivered, s->held - partialinstruction(s));
      if (k == 0) {
        const int before = s->held;
        if (!readmore(s, SCSCP_READAHEAD_SIZE - s->held)) return delivered > 0 ? delivered : -1;
        lookforinstruction(s, before - (kPILength - 1));
        continue;
      }
      deliver(s, destination + delivered, k);
      delivered += k;
    }
  }
  return delivered;
}

int SCSCP_readstream_post(SCSCP_readstream* s, int count) {
  if (!s->instructionfound || s->instructionremoved) return count;
  const char* end;
  while (!(end = SCSCP_findstr(s->buffer + s->instructionposition, "?>", size_t(s->held - s->instructionposition)))) {
    if (s->held >= SCSCP_READAHEAD_SIZE) return -1;
    if (!readmore(s, SCSCP_READAHEAD_SIZE - s->held)) {
      if (SCSCP_status_isclear(&s->status)) SCSCP_status_seterror(&s->status, SCSCP_STATUS_RECVCANCEL);
      return -1;
    }
  }
  end += 2;
  const char* word = s->buffer + s->instructionposition + kPILength;
  while (*word == ' ' || *word == '\t' || *word == '\r' || *word == '\n') ++word;
  int result = count;
  if (strncmp(word, "cancel", 6) == 0) {
    SCSCP_status_seterror(&s->status, SCSCP_STATUS_RECVCANCEL);
    result = -1;
  }
  const int after = int(end - s->buffer);
  memmove(s->buffer + s->instructionposition, end, size_t(s->held - after));
  s->held -= after - s->instructionposition;
  s->buffer[s->held] = 0;
  s->instructionremoved = 1;
  return result;
}

int SCSCP_readstream_XML(void* state, char* destination, int wanted) {
  SCSCP_readstream* s = static_cast<SCSCP_readstream*>(state);
  if (s->binaryfound) return -1;  // the bytes are the binary decoder's now
  const int n = SCSCP_readstream_pre(s, destination, wanted);
  if (n <= 0) return n;
  if (s->firstchunk && ((unsigned char)destination[0] == 0x18 || (unsigned char)destination[0] == 0x58)) {
    // A binary object: its bytes go back in front of the held ones for the
    // binary decoder, and libxml2 gives up.
    s->binaryfound = 1;
    memmove(s->buffer + n, s->buffer, size_t(s->held));
    memcpy(s->buffer, destination, size_t(n));
    s->held += n;
    s->buffer[s->held] = 0;
    if (s->instructionfound) s->instructionposition += n;
    SCSCP_readstream_post(s, 0);
    return -1;
  }
  s->firstchunk = 0;
  return SCSCP_readstream_post(s, n);
}

int SCSCP_readstream_Binary(void* state, char* destination, int wanted) {
  SCSCP_readstream* s = static_cast<SCSCP_readstream*>(state);
  if (s->firstchunk) {
    s->firstchunk = 0;
    int k = s->instructionfound ? s->instructionposition : s->held;
    if (k > wanted) k = wanted;
    if (k > 0) {
      deliver(s, destination, k);
      return k;
    }
  }
  const int n = SCSCP_readstream_pre(s, destination, wanted);
  if (n <= 0) return n;
  return SCSCP_readstream_post(s, n);
}

// ---------------------------------------------------------------- XML decoder

namespace {

struct t_xmlread {
  const t_xmllib* lib;
  xmlTextReaderPtr reader;
  SCSCP_status* status;
};

bool blank(const char* t) {
  for (; *t; ++t)
    if (*t != ' ' && *t != '\t' && *t != '\n' && *t != '\r') return false;
  return true;
}

// Compounds hold no character data: the layout blanks between their children
// (a peer's indentation) are not kept.
bool compound(int kind) { return kind == 24 || kind == 16 || kind == 18 || kind == 20 || kind == 22 || kind == 26; }

// One node below parent; the new element, the parent after a text, or null at
// the end of the parent's children or on failure (*failed then set).
SCSCP_omnode_t* parse(SCSCP_omdoc* doc, SCSCP_omnode_t* parent, t_xmlread& x, int depth, bool& failed) {
  if (x.lib->read(x.reader) != 1) {
    failed = true;
    return nullptr;
  }
  switch (x.lib->nodetype(x.reader)) {
    case XML_READER_TYPE_ELEMENT: {
      if (depth > SCSCP_MAXDEPTH) {
        failed = true;
        return nullptr;
      }
      const char* name = reinterpret_cast<const char*>(x.lib->constname(x.reader));
      SCSCP_omnode_t* n = SCSCP_omnode_initname(doc, parent, name);
      if (!n) {
        SCSCP_status_seterror(x.status, SCSCP_STATUS_OPENMATHNOTVALID);
        failed = true;
        return nullptr;
      }
      if (x.lib->hasattributes(x.reader) == 1 && x.lib->movetofirstattribute(x.reader) == 1) {
        do {
          const char* an = reinterpret_cast<const char*>(x.lib->constname(x.reader));
          const char* av = reinterpret_cast<const char*>(x.lib->constvalue(x.reader));
          if (!an) an = "";
          if (!av) av = "";
          if (!SCSCP_omnode_setattr(doc, n, an, av, strlen(av))) {
            failed = true;
            return nullptr;
          }
        } while (x.lib->movetonextattribute(x.reader) == 1);
        x.lib->movetoelement(x.reader);
      }
      if (x.lib->isemptyelement(x.reader) != 1) {
        while (parse(doc, n, x, depth + 1, failed)) {
        }
        if (failed) return nullptr;
      }
      return n;
    }
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
    case XML_READER_TYPE_WHITESPACE: {
      const char* v = reinterpret_cast<const char*>(x.lib->constvalue(x.reader));
      if (!v) v = "";
      if (compound(parent->kind) && blank(v)) return parent;
      if (!SCSCP_omnode_setcontent(doc, parent, v, strlen(v))) {
        failed = true;
        return nullptr;
      }
      return parent;
    }
    default: return nullptr;
  }
}

bool readOMOBJ(SCSCP_omdoc* doc, t_xmlread& x) {
  if (x.lib->read(x.reader) != 1 || x.lib->nodetype(x.reader) != XML_READER_TYPE_ELEMENT) return false;
  const char* name = reinterpret_cast<const char*>(x.lib->constname(x.reader));
  if (SCSCP_omnode_typefromname(name) != 24) return false;
  SCSCP_omnode_t* root = SCSCP_omnode_initroottoken(doc, 24);
  if (!root || x.lib->isemptyelement(x.reader) == 1) return false;
  bool failed = false;
  // the first child element of OMOBJ (blanks before it are skipped)
  for (;;) {
    SCSCP_omnode_t* n = parse(doc, root, x, 1, failed);
    if (!n || failed) return false;
    if (n != root) return true;
  }
}

}  // namespace

SCSCP_omdoc* SCSCP_DOMxmlReadIO(SCSCP_readcallback callback, SCSCP_status* status, void* context,
                                SCSCP_budget* budget) {
  const t_xmllib* lib = s_xmllib ? s_xmllib() : nullptr;
  if (!lib) return nullptr;
  xmlTextReaderPtr reader = lib->readerforio(callback, nullptr, context, nullptr, nullptr,
                                             XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS);
  if (!reader) return nullptr;
  SCSCP_omdoc* doc = SCSCP_omdoc_initbudget(budget);
  t_xmlread x{lib, reader, status};
  if (doc && !readOMOBJ(doc, x)) {
    SCSCP_omdoc_clear(doc);
    doc = nullptr;
  }
  lib->freetextreader(reader);
  return doc;
}

// ---------------------------------------------------------------- one object

int SCSCP_sc_readxmldoc(SCSCP_stFileclient* stream, SCSCP_status* status) {
  if (!stream) {
    SCSCP_status_seterror(status, SCSCP_STATUS_CLIENTOBJECTNULL);
    return 0;
  }
  // the last message is let go first, its part of the pool with it
  SCSCP_sc_freexmldoc(stream);
  SCSCP_budget budget{stream->messagebound ? stream->messagebound : UINT64_MAX, 0, stream->messagepool, 0};
  SCSCP_budget* bound = stream->messagebound || stream->messagepool ? &budget : nullptr;
  SCSCP_readstream s{&stream->read, stream->readahead, stream->readaheadlength, SCSCP_status_getinitializer(),
                     0, 0, 1, 0, 0, bound};
  lookforinstruction(&s, 0);
  stream->lastencoding = 0;
  SCSCP_omdoc* doc = SCSCP_DOMxmlReadIO(SCSCP_readstream_XML, status, &s, bound);
  if (!doc && s.binaryfound && !budget.exhausted) {
    stream->lastencoding = 1;
    doc = SCSCP_DOMbinaryReadIO(SCSCP_readstream_Binary, &s, bound);
  }
  // A decoder may stop before the closing instruction: the rest of the object
  // is read up to it, which also tells an end from a cancel.
  if (doc) {
    char rest[4096];
    const SCSCP_readcallback feed = s.binaryfound ? SCSCP_readstream_Binary : SCSCP_readstream_XML;
    s.firstchunk = 0;
    int r;
    while (!s.instructionremoved && (r = feed(&s, rest, int(sizeof rest))) > 0) {
    }
    if (!s.instructionremoved || !SCSCP_status_isclear(&s.status)) {
      SCSCP_omdoc_clear(doc);
      doc = nullptr;
    }
  }
  stream->readaheadlength = s.held;
  if (budget.exhausted) {
    // a message larger than its bound: a failure of the channel, as a peer
    // that stopped sending is
    if (doc) SCSCP_omdoc_clear(doc);
    doc = nullptr;
    SCSCP_status_clear(status);
    errno = EMSGSIZE;
    SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
  }
  if (SCSCP_status_isclear(status)) SCSCP_status_copy(status, &s.status);
  SCSCP_status_clear(&s.status);
  if (!doc) {
    SCSCP_pool_give(stream->messagepool, budget.pooltaken);
    if (SCSCP_status_isclear(status)) SCSCP_status_seterror(status, SCSCP_STATUS_OPENMATHNOTVALID);
    return 0;
  }
  stream->lastdocument = doc;
  stream->messagepooltaken = budget.pooltaken;
  return 1;
}

int SCSCP_io_readxmldoc(SCSCP_stFileclient** stream, SCSCP_omnode_t** node, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  if (!SCSCP_sc_readxmldoc(*stream, status)) return 0;
  *node = SCSCP_omdoc_getrootnode((*stream)->lastdocument);
  return 1;
}

SCSCP_omnode_t* SCSCP_sc_getxmlnode(SCSCP_stFileclient** stream, SCSCP_status* status) {
  return SCSCP_sc_checkNULL(stream, status) ? (*stream)->currentnode : nullptr;
}

SCSCP_omnode_t** SCSCP_sc_getxmlnodeptr(SCSCP_stFileclient** stream, SCSCP_status* status) {
  return SCSCP_sc_checkNULL(stream, status) ? &(*stream)->currentnode : nullptr;
}

char* SCSCP_sc_getxmlnoderawstring(SCSCP_stFileclient** stream, const SCSCP_omnode_t* node, SCSCP_status* status) {
  return SCSCP_sc_checkNULL(stream, status) ? SCSCP_omnode_getrawstring(node, status) : nullptr;
}
