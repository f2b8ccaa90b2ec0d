// The SCSCP library's readers on arbitrary bytes, as a peer would send them on
// a connection: the first byte chooses what reads them (one object, a server
// waiting for calls, or a client waiting for an answer); the decoded trees are
// then walked by every cursor reader and turned back into raw text. No input
// may crash, leak, hang or take more memory than its size calls for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>
#include "scscp/protocol/scscp_client.h"
#include "scscp/protocol/scscp_omi.h"
#include "scscp/protocol/scscp_server.h"
#include "scscp/protocol/scscp_xmllib.h"

namespace {

const t_xmllib* xmllib() {
  static const t_xmllib lib = {xmlCheckVersion,
                               xmlCleanupParser,
                               xmlReaderForIO,
                               xmlFreeTextReader,
                               xmlTextReaderRead,
                               xmlTextReaderNodeType,
                               xmlTextReaderConstName,
                               xmlTextReaderConstValue,
                               xmlTextReaderHasAttributes,
                               xmlTextReaderMoveToFirstAttribute,
                               xmlTextReaderMoveToNextAttribute,
                               xmlTextReaderMoveToElement,
                               xmlTextReaderIsEmptyElement};
  return &lib;
}

// Every reader on every node of the tree.
void walk(SCSCP_omnode_t* n, int depth) {
  for (; n && depth < 300; n = n->next) {
    SCSCP_omnode_t* c = n;
    int i;
    size_t z;
    double d;
    const char *a, *b;
    int base;
    SCSCP_xmlnode_readOMIint(&c, &i);
    c = n, SCSCP_xmlnode_readOMIsizet(&c, &z);
    c = n, SCSCP_xmlnode_readOMFdouble(&c, &d);
    c = n, SCSCP_xmlnode_readOMFstr(&c, &a, &base);
    c = n, SCSCP_xmlnode_readOMSTR(&c, &a);
    c = n, SCSCP_xmlnode_readOMS(&c, &a, &b);
    c = n, SCSCP_xmlnode_readOMV(&c, &a);
    c = n, SCSCP_xmlnode_readOMR(&c, &a);
    c = n, SCSCP_xmlnode_readpairOMSOMIint(&c, "scscp1", "option_debuglevel", &i);
    c = n, SCSCP_xmlnode_readbeginOMA(&c);
    walk(n->children, depth + 1);
  }
}

void rawtext(SCSCP_omnode_t* n) {
  char* r = SCSCP_omnode_getrawstring(n, nullptr);
  if (r && strlen(r) != SCSCP_omnode_getrawstring_computesize(n)) abort();
  free(r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 60000) return 0;
  SCSCP_setxmllib(xmllib);
  int fd[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fd) != 0) return 0;
  int buffer = 1 << 17;
  setsockopt(fd[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
  if (send(fd[1], data + 1, size - 1, MSG_NOSIGNAL) != ssize_t(size - 1)) abort();
  shutdown(fd[1], SHUT_WR);
  SCSCP_stFileclient* s = nullptr;
  if (!SCSCP_sc_init(&s, nullptr, data[0] & 4 ? "1.2" : "1.3", nullptr)) abort();
  SCSCP_sc_setsocket(s, fd[0]);
  SCSCP_status st = SCSCP_status_getinitializer();
  switch (data[0] & 3) {
    case 0:  // objects one after the other
      for (int k = 0; k < 4; ++k) {
        if (SCSCP_sc_readxmldoc(s, &st)) {
          walk(SCSCP_omdoc_getrootnode(s->lastdocument), 0);
          rawtext(SCSCP_omdoc_getrootnode(s->lastdocument));
        }
        SCSCP_status_clear(&st);
      }
      break;
    case 1:  // a server waiting for calls
    case 2: {
      SCSCP_calloptions* o = nullptr;
      SCSCP_co_init(&o, nullptr);
      SCSCP_msgtype kind;
      for (int k = 0; k < 4 && SCSCP_ss_callrecvheader(&s, &o, &kind, &st); ++k) {
        walk(s->currentnode, 0);
        rawtext(s->currentnode);
      }
      SCSCP_status_clear(&st);
      SCSCP_co_clear(&o, nullptr);
      break;
    }
    default: {  // a client waiting for answers
      SCSCP_returnoptions* ro = nullptr;
      SCSCP_ro_init(&ro, nullptr);
      SCSCP_msgtype kind;
      for (int k = 0; k < 4 && SCSCP_sc_callrecvheader(&s, &ro, &kind, &st); ++k) {
        if (kind == SCSCP_msgtype_ProcedureTerminated) {
          char *cd, *sym, *msg;
          if (SCSCP_sc_callrecvterminated(&s, &cd, &sym, &msg, &st)) free(cd), free(sym), free(msg);
        }
        walk(s->currentnode, 0);
        rawtext(s->currentnode);
        SCSCP_status_clear(&st);
      }
      SCSCP_status_clear(&st);
      SCSCP_ro_clear(&ro, nullptr);
    }
  }
  SCSCP_sc_setrecvquit(s);
  SCSCP_sc_clear(&s, nullptr);
  close(fd[1]);
  return 0;
}
