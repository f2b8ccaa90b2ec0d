// Any text given to the scanner and the grammar must give a tree or a syntax error,
// never a crash or a leak; the tree must copy and delete cleanly.
#include <cstddef>
#include <cstdint>
#include <string>
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treeparse.h"
#include "runtime/errors/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = (tree_stmt_init(), true);
  (void)once;
  std::string text(reinterpret_cast<const char*>(data), size);
  sttreeparse p{};
  zlk_seterrorflag(0);
  tree_parse_text(p, text.c_str(), nullptr);
  treeabs* copy = tree_dup(p.root);
  tree_delete(copy);
  tree_parse_release(p);
  return 0;
}
