// Test-only dump of syntax trees as S-expressions: kind names without their "et_"
// prefix, children in parentheses.
#pragma once
#include <cstdint>
#include <string>
#include "language/frontend/tree_object.h"
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treeabs.h"
#include "treeabs_kinds.h"

// Looks the name up by position: et_first_kind + 2 gives names[2], so the included list must keep
// the order of the kinds. Returns null for a kind outside the table.
inline const char* tree_kind_name(int32_t kind) {
  static const char* const names[] = {
#include "treeabs_kind_names.inc"
  };
  if (kind == et_lpara_int) return "list";
  if (kind < et_first_kind || kind >= et_first_kind + int32_t(sizeof names / sizeof *names)) return nullptr;
  return names[kind - et_first_kind];
}

// Declared ahead because lists and trees dump each other recursively.
std::string tree_dump(const treeabs* t);

inline std::string tree_dump_list(const lparaabs* l) {
  std::string s;
  for (; l; l = l->next) {
    if (!s.empty()) s += ", ";
    const paraabs* p = l->item;
    if (!p) {
      s += "?";
      continue;
    }
    // The tag decides which member of the union u may be read.
    switch (p->tag) {
      case ep_tree: s += tree_dump(p->u.tree); break;
      case ep_stmt: s += "stmt{" + (p->u.stmt ? tree_dump_list(p->u.stmt->gettree()) : std::string()) + "}"; break;
      case ep_char:
      case ep_opaque:
      case ep_moveableopaque: {
        const char* text = p->u.obj ? tree_object_text(p->u.obj) : nullptr;
        // An object without text prints nil unquoted, which keeps it apart from the string "nil".
        s += text ? "\"" + std::string(text) + "\"" : std::string("nil");
        break;
      }
      case ep_BOOL: s += p->u.i ? "true" : "false"; break;
      case ep_int: s += std::to_string(p->u.i); break;
      case ep_modenum: s += "mode:" + std::to_string(p->u.i); break;
      case ep_graph: s += "graph:" + std::to_string(p->u.i); break;
      case ep_interpol: s += "interpol:" + std::to_string(p->u.i); break;
      default: s += "empty";
    }
  }
  return s;
}

// A node without children prints its bare name, with no parentheses, so a search for "name(" finds
// only nodes that have children. A kind without a name prints its number: 9999 would give
// "kind9999".
inline std::string tree_dump(const treeabs* t) {
  if (!t) return "null";
  const char* n = tree_kind_name(t->kind);
  std::string s = n ? n : "kind" + std::to_string(t->kind);
  if (t->children) s += "(" + tree_dump_list(t->children) + ")";
  return s;
}
