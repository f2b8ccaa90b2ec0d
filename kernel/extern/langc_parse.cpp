// One parse of the C declaration language, and what each complete declaration
// does with the types it names.
#include <utility>
#include "extern/extern_type.h"
#include "extern/externfunc.h"
#include "extern/langc.h"
#include "langcgrammar.tab.h"
#include "runtime/errors/errors.h"

t_extern_type* t_langc_parse::keep(t_extern_type* t) {
  made.emplace_back(t);
  return t;
}

t_extern_type* t_langc_parse::release(t_extern_type* t) {
  for (auto& m : made)
    if (m.get() == t) return m.release();
  return nullptr;
}

int zlk_langc_parse(s_funcdescrpt* d, const char* text, bool internal) {
  t_langc_parse p;
  p.d = d;
  p.text = text;
  p.internal = internal;
  const int r = langcparse(&p);
  // What the declarations registered may name the other types made on the way
  // (a structure defined inside a prototype): those stay; the rest go.
  for (auto& t : p.made)
    if (t && p.declared) zlk_extern_type_keep(t.release());
  return r;
}

void zlk_externfunc_declaration(t_langc_parse* p, t_directdeclare* decl) {
  if (decl->kind == t_directdeclare::FUNCTION) {
    if (t_externfunc* f = zlk_externfunc_getfundeclaration(p->d, decl)) {
      p->d->result = f;
      p->declared = true;
    }
    return;
  }
  if (decl->kind != t_directdeclare::TYPE) return;
  t_extern_type* t = decl->rec.type;
  if (decl->rec.code != EXTERN_STRUCT || decl->rec.isref() || !t || !t->isnamed()) {
    zlk_runerror(512);
    return;
  }
  if (t_extern_type* made = p->release(t)) t = made;
  zlk_extern_type_declarestruct(t);
  p->declared = true;
}

void zlk_externfunc_scan_typec(const char* text) {
  s_funcdescrpt d;
  if (zlk_langc_parse(&d, text, false) != 0 && !zlk_errorflag()) zlk_runerror(609, text);
}
