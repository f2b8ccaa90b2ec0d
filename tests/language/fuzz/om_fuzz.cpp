// The readers of received OpenMath into kernel values on arbitrary objects, in
// a started kernel: the bytes are decoded as one object (XML or binary), then
// read as the arguments of a call into syntax trees, and as a coefficient. No
// input may crash, leak, end the kernel or take memory its size does not call
// for; a fault is a numbered error in the reading's record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include "kernel_harness.h"
#include "coef/coefutil.h"
#include "language/frontend/treeabs.h"
#include "runtime/objects/objects.h"
#include "scscp/om_args.h"
#include "scscp/om_procmap.h"
#include "scscp/protocol/scscp_omi.h"
#include "scscp/protocol/scscp_xmllib.h"
#include "scscp/xmllib.h"

namespace {

t_cctx* kernel() {
  static t_cctx* cctx = [] {
    zelk_fuzz::start_kernel("om_fuzz");
    SCSCP_setxmllib(zlk_xmllib);
    return t_cctx::getLocalCctx();
  }();
  return cctx;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  t_cctx* cctx = kernel();
  FILE* f = tmpfile();
  if (!f) return 0;
  const std::string end = "\n<?scscp end ?>\n";
  if (fwrite(data, 1, size, f) != size || fwrite(end.data(), 1, end.size(), f) != end.size() || fflush(f) != 0) {
    fclose(f);
    return 0;
  }
  rewind(f);
  SCSCP_stFileclient* stream = nullptr;
  SCSCP_sc_init(&stream, nullptr, "1.3", nullptr);
  if (stream) {
    SCSCP_fileio_setfile(&stream->read, fileno(f), 0);
    SCSCP_status st = SCSCP_status_getinitializer();
    if (SCSCP_sc_readxmldoc(stream, &st)) {
      SCSCP_omnode_t* root = SCSCP_omdoc_getrootnode(stream->lastdocument);
      SCSCP_omnode_t* first = root ? root->children : nullptr;
      t_scscpargs args;
      if (args.Read(&stream, first)) {
        treeabs* tree = zlk_scscp_firsttree(args.MoveArgs());
        if (tree) tree_delete(tree);
      }
      coef c;
      SCSCP_omnode_t* cursor = first;
      zlk_coef_import_openmath(cctx, &stream, cursor, c);
      annulcoef(&c);
    }
    SCSCP_status_clear(&st);
    SCSCP_fileio_setfile(&stream->read, -1, 1);
    SCSCP_sc_clear(&stream, nullptr);
  }
  fclose(f);
  zlk_seterrorflag(0);
  return 0;
}
