// The blocks and commands of the outside algebra sessions (maple, mathematica):
// a block's start, its lines and its end mark, private sessions held as script
// values, and the values exchanged by name. Each handler evaluates its
// arguments, hands them to the session layer with the program's kind and frees
// its slots.
#include <cstdlib>
#include <cstring>
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_lists.h"
#include "language/interp/tree_args.h"
#include "language/interp/tree_int.h"
#include "programs/ocas.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"

namespace {

// `maple;` (or `mathematica;`) as a statement: the default session's block.
template <t_eOcasSession K>
void tree_ocas_startdefault_int(t_cctx* cctx, int, treeabs*) {
  ocas_start_defaultsession(cctx, K);
}

// `s = maple;`: a private session, the value of the assignment.
template <t_eOcasSession K>
void tree_ocas_startprivate_int(t_cctx* cctx, int index, treeabs*) {
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  t_idcommon* s = ocas_start_privatesession(cctx, K);
  if (s && !zlk_errorflag()) {
    value->obj = s;
    *tag = kr_opaque;
    return;
  }
  if (s) s->Vdelete();
  absrun_setend(*tag, *value);
}

// `maple(s);`: the block of the private session s.
template <t_eOcasSession K>
void tree_ocas_continueprivate_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  ocas_continue_privatesession(cctx, K, tree_cmd_slotvalue(*tag, *value));
  tree_run_ncleanres(tag, value, 1);
}

// One line of a block, sent as it was read.
template <t_eOcasSession K>
void tree_ocas_cmd_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const char* text = tree_cmd_slottext(*tag, value);
  ocas_sendcmd_session(cctx, K, text ? text : "");
  tree_run_ncleanres(tag, value, 1);
}

// A command of several lines: its text read from the node, sent from a copy.
template <t_eOcasSession K>
void tree_maple_multicmd_int(t_cctx* cctx, int, treeabs* node) {
  const paraabs* item = lpara_getitem(node->children, 1);
  const char* text = item && item->tag == ep_char && item->u.obj ? lpara_getachar(node->children, 1) : nullptr;
  if (!text) text = "";
  const size_t n = strlen(text);
  char* copy = static_cast<char*>(zlk_malloc(n + 1, "SYSCHECKMALLOCSIZE"));
  memcpy(copy, text, n + 1);
  ocas_sendcmd_session(cctx, K, copy);
  free(copy);
}

void tree_ocas_end_int(t_cctx* cctx, int, treeabs*) { ocas_end_session(cctx); }

// maple_get(x), maple_put(x): by name with the default session.
template <t_eOcasSession K, bool PUT>
void tree_ocas_global_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  // a get stores into its argument: the statement's own use of it is released
  if (!(PUT ? tree_cmd_args(cctx, index, node, tag, value) : tree_cmd_resultargs(cctx, index, node, tag, value, {0})))
    return;
  t_id_elt* ref = tree_cmd_slotref(*tag, *value);
  if (PUT)
    ocas_put_defaultsession(cctx, K, ref);
  else
    ocas_get_defaultsession(cctx, K, ref);
  tree_run_ncleanres(tag, value, 1);
}

// maple_get(s, x), maple_put(s, x): by name with the private session s.
template <t_eOcasSession K, bool PUT>
void tree_ocas_private_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!(PUT ? tree_cmd_args(cctx, index, node, tag, value) : tree_cmd_resultargs(cctx, index, node, tag, value, {1})))
    return;
  t_idcommon* session = tree_cmd_slotvalue(tag[0], value[0]);
  t_id_elt* ref = tree_cmd_slotref(tag[1], value[1]);
  if (PUT)
    ocas_put_privatesession(cctx, K, session, ref);
  else
    ocas_get_privatesession(cctx, K, session, ref);
  tree_run_ncleanres(tag, value, 2);
}

}  // namespace

void cmd_ocas_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_ocas.inc"
  };
  tree_int_sethandlers(rows);
}
