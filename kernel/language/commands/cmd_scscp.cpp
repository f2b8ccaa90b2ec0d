// The SCSCP client commands: connect to a server, store a value on it, call one
// of its procedures, fetch or delete a remote object, close the connection.
// Each handler evaluates its arguments, hands them to the client layer and
// frees its slots; a value the worker gives back is the command's result.
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_lists.h"
#include "language/commands/cmd_vars.h"
#include "language/interp/macroarg.h"
#include "language/interp/tree_int.h"
#include "scscp/scscp_remote.h"

namespace {

const char* scscp_slottext(absrun_enum tag, absrun_data* value) {
  return tag == kr_end ? nullptr : tree_getchar_run(tag, value);
}
const t_vectorptr<t_macroarg*>* scscp_slotargs(absrun_enum tag, const absrun_data& value) {
  return tag == kr_val && value.p ? static_cast<const t_vectorptr<t_macroarg*>*>(value.p) : nullptr;
}

// The slots freed, then the worker's value (if any) left as the result.
void scscp_result(absrun_enum* tag, absrun_data* value, int nslots, t_idcommon* r) {
  tree_run_ncleanres(tag, value, nslots);
  if (r && !zlk_errorflag()) {
    value->obj = r;
    *tag = kr_opaque;
    return;
  }
  if (r) r->Vdelete();
  absrun_setend(*tag, *value);
}

// scscp_connect(host, port)
void tree_scscp_connect_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  t_idcommon* c = t_idscscpclient::Connect(tree_getchar_run(tag[0], value), value[1].i);
  scscp_result(tag, value, 2, c);
}

// scscp_close(client)
void tree_scscp_close_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  zlk_scscp_close(tree_cmd_slotvalue(tag[0], value[0]));
  scscp_result(tag, value, 1, nullptr);
}

// scscp_put(client, value[, mode])
void tree_scscp_put_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  t_remoteobject* r = nullptr;
  t_id_elt* ref = tree_cmd_slotref(tag[1], value[1]);
  const t_idcommon* v = ref ? ref->getidc() : nullptr;
  if (!v) {
    if (!zlk_errorflag()) {
      char* name = ref ? ref->buildname() : nullptr;
      zlk_runerror(cctx, 86, name ? name : "");
      free(name);
    }
  } else {
    r = zlk_scscp_put(cctx, tree_cmd_slotvalue(tag[0], value[0]), v, scscp_slottext(tag[2], value + 2));
  }
  scscp_result(tag, value, 3, r);
}

// scscp_execute(client, return type, cd, symbol[, arguments])
void tree_scscp_execute_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  tree_cmd_guarded(tag, value, 5, [&] {
    t_idcommon* r = zlk_scscp_execute(cctx, tree_cmd_slotvalue(tag[0], value[0]),
                                      tree_getchar_run(tag[1], value + 1), tree_getchar_run(tag[2], value + 2),
                                      tree_getchar_run(tag[3], value + 3), scscp_slotargs(tag[4], value[4]));
    scscp_result(tag, value, 5, r);
  });
}

// scscp_get(remote object): any value; only a remote object is fetched
void tree_scscp_get_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  t_idcommon* r = zlk_scscp_get(cctx, tree_cmd_slotvalue(tag[0], value[0]));
  scscp_result(tag, value, 1, r);
}

// scscp_delete(remote object)
void tree_scscp_delete_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  zlk_scscp_unbind(tree_cmd_slotvalue(tag[0], value[0]));
  scscp_result(tag, value, 1, nullptr);
}

}  // namespace

void cmd_scscp_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_scscp.inc"
  };
  tree_int_sethandlers(rows);
}
