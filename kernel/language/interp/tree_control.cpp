// Control-flow nodes: for, sum and fused sum, if, while, try/catch, return,
// private/public, include and stop.
#include "language/interp/tree_control.h"
#include <cstdlib>
#include <cstring>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "language/interp/arbreid.h"
#include "language/interp/macro_parametre.h"
#include "language/interp/privatefileid.h"
#include "language/interp/macroarg.h"
#include "language/interp/parse_entry.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_args.h"
#include "language/interp/tree_nodes.h"
#include "language/interp/tree_run.h"
#include "language/interp/tree_run_numbers.h"
#include "language/interp/tree_stmt_int.h"
#include "numbers/machine/machine.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"
#include "series/values/values.h"
#include "runtime/system/system.h"

namespace {

// A stop request and a raised error both end evaluation, so most handlers test them together. Code
// that must tell the two apart, such as the sums and try, tests zlk_errorflag alone.
inline bool stopped(t_cctx* cctx) { return cctx->getStopLoop() || zlk_errorflag(); }

// The pointers lead into the evaluator's stack. Handlers fetch them again after an evaluation
// instead of keeping the old ones, since the stack can be enlarged in between.
void slot(t_cctx* cctx, int i, absrun_enum*& tag, absrun_data*& value) { tree_getedparam_int(cctx, i, tag, value); }

// Grows the stack until slot i + 10 exists. With a capacity of 64, slot 53 needs nothing (63 < 64)
// while slot 54 makes it grow.
void ensure(t_cctx* cctx, int i) {
  absrunstack* s = tree_run_getstack(cctx);
  while (i + 10 >= s->capacity) tree_int_increase(s);
}

// The loop counter: a constant whose value the loop replaces.
class t_loopcounter : public t_constante {
 public:
  explicit t_loopcounter(coef c) : t_constante(nullptr, c) {}
  // Takes ownership of c and frees the value it replaces. A zero is not freed, here or in
  // freecoef.
  void set(coef c) {
    if (!::zlk_iszero(m_coef)) annulcoef(&m_coef);
    m_coef = c;
  }
};

// Order of two loop values: the kinds' own comparison, or the machine numbers'
// values when the pair has none.
bool loop_cmp(int (*const* table)(const coef*, const coef*), const coef& a, const coef& b, bool le) {
  // The caller picks the table by a's kind and b's kind picks the entry, so the pair decides. The
  // unsigned cast keeps the index from going negative.
  int (*f)(const coef*, const coef*) = table[(unsigned char)b.flag];
  if (f != coefvtable_default_cmp) return f(&a, &b) != 0;
  // The le argument matters in this fallback alone: a comparison found in the table already has
  // its direction built in.
  if (iscoefadbl(a) && iscoefadbl(b)) return le ? coef2dbl(a) <= coef2dbl(b) : coef2dbl(a) >= coef2dbl(b);
  return f(&a, &b) != 0;  // reports the pair that cannot be compared
}
bool coef_le(const coef& a, const coef& b) {
  return loop_cmp(coef_rec(a).cmple, a, b, true);
}
bool coef_ge(const coef& a, const coef& b) {
  return loop_cmp(coef_rec(a).cmpge, a, b, false);
}

// The slot's value as an owned coefficient; false (error 5) for a value that is
// no number.
bool take_coef(t_cctx* cctx, int k, coef& out) {
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, k, tag, value);
  // Each plain number tag has its own conversion; other tags go through the object conversion.
  // Success is judged afterwards, by the tag the slot then holds.
  switch (*tag) {
    case kr_entier: tree_entier2coef_run(tag, value); break;
    case kr_entierlong: tree_entierlong2coef_run(cctx, tag, value); break;
    case kr_double: tree_dbl2coef_run(tag, value); break;
    default: IDCOMMON2TEMPOBJ(cctx, tag, value); break;
  }
  slot(cctx, k, tag, value);
  if (*tag == kr_coef) {
    // A kr_coef is moved out, and ending the slot below keeps it from being freed twice. A
    // kr_nd_coef is not the slot's to give, so it is copied; either way the caller owns out.
    out = value->c;
  } else if (*tag == kr_nd_coef) {
    out = copycoef(value->c);
  } else {
    tree_run_cleanres(*tag, value);
    absrun_setend(*tag, *value);
    zlk_runerror(cctx, 5);
    return false;
  }
  absrun_setend(*tag, *value);
  return true;
}

void freecoef(coef& c) {
  if (!zlk_iszero(c)) annulcoef(&c);
}

// Loop state shared by the counted loop and the sums.
struct t_loop {
  t_cctx* cctx;
  const char* name = nullptr;
  // The start passes to the counter in push; end and step stay here until the destructor, unless
  // their borrowed flag is set. All three begin as zero so that the destructor can run after a
  // failed loop_init.
  coef start{}, end{}, step{};
  bool endborrowed = false, stepborrowed = false;
  paraabs* body = nullptr;
  t_loopcounter* counter = nullptr;
  elt_runpile* frame = nullptr;
  // The numeric mode in force when the loop variable was bound. The body may change the current
  // mode, and increment comes back to this one.
  t_eModeNum mode{};
  bool up = true;

  explicit t_loop(t_cctx* c) : cctx(c) {
    coef_setzero(start);
    coef_setzero(end);
    coef_setzero(step);
  }

  // The loop variable bound in a new frame of kind 2.
  void push(treeabs* node) {
    mode = cctx->getModenum();
    counter = new t_loopcounter(start);
    // The counter now owns the start value; without this the destructor would free a coefficient
    // the counter still uses.
    coef_setzero(start);
    t_macroarg* arg;
    try {
      arg = new t_macroarg(nullptr, static_cast<t_idcommon*>(counter));
    } catch (...) {
      // memory refused (error 436): nothing holds the counter yet
      counter->Vdelete();
      counter = nullptr;
      throw;
    }
    // Ownership climbs from counter to argument to locals table to frame. Each catch block
    // therefore frees just the outermost holder built so far.
    t_genarbre<t_idcommon*>* locals = macro_affect_parametre_valeur(cctx, name, arg, nullptr);
    elt_runpile* enclosing = tree_run_getpile(cctx);
    try {
      frame = tree_run_setpile(cctx, erunpile_for, name, enclosing->code, locals);
    } catch (...) {
      // no frame to own the loop variable
      supprime_symbolearbre_id(cctx, &locals);
      throw;
    }
    frame->loc = node->loc;
    // The direction is the step's sign: a step lost against a large counter
    // (2^63 - 1 + 1 in doubles or intervals) must not turn the loop round.
    up = coef_ge(step, coef_zero());
  }

  // The end value is included. From 5 to 1 by -2 the direction is down, so 5, 3 and 1 pass v >= 1
  // and -1 ends the loop. From 5 to 1 by 1 the first test, 5 <= 1, fails and the body does not
  // run.
  bool test() const {
    if (stopped(cctx)) return false;
    const coef& v = counter->getcoef();
    return up ? coef_le(v, end) : coef_ge(v, end);
  }

  // The counter advances in the numeric mode of the loop's start.
  void increment() {
    const t_eModeNum now = cctx->getModenum();
    if (now != mode) cctx->setModenum(mode);
    // the step copied first: refused (error 436), the counter keeps its value
    coef by = copycoef(step);
    coef next = addcoef(counter->movecoef(1), by);
    counter->set(next);
    if (now != mode) cctx->setModenum(now);
    // Names the body made private are removed from the frame between passes; otherwise a private
    // statement in the body would find its own name among the locals on the next pass and raise
    // error 380.
    supprime_list_celpar(cctx, frame->privatenames, &frame->locals);
  }

  // May be called twice: the loops call it to end the frame at a chosen moment, and the destructor
  // calls it again for the paths that did not get there.
  void pop() {
    if (frame) tree_run_removepile(cctx, frame);
    frame = nullptr;
  }

  ~t_loop() {
    pop();
    freecoef(start);
    if (!endborrowed) freecoef(end);
    if (!stepborrowed) freecoef(step);
  }
};

bool loop_init(t_cctx* cctx, int k, treeabs* node, t_loop& l) {
  return tree_for_int_an_init(cctx, k, node, l.name, l.start, l.end, l.endborrowed, l.step, l.stepborrowed, l.body);
}

}  // namespace

// ---------------------------------------------------------------- counted loop

bool tree_for_int_an_init(t_cctx* cctx, int k, treeabs* node, const char*& name, coef& start, coef& end,
                          bool& endborrowed, coef& step, bool& stepborrowed, paraabs*& body) {
  // Bounds are owned copies: the body may assign or delete what they were read
  // from, and they are evaluated once.
  endborrowed = stepborrowed = false;
  // The node's items are, in order, the variable's name, start, end, optional step and body.
  lparaabs* c = node->children;
  name = lpara_getachar(c, 1);
  body = lpara_getitem(c, 5);
  ensure(cctx, k + 1);
  // Start and end pass through slot k in turn, as take_coef ends the slot after reading it. On
  // failure, the bounds already taken stay in the caller's variables for the caller to free.
  tree_int(cctx, k, lpara_gettree(c, 2));
  if (stopped(cctx) || !take_coef(cctx, k, start)) return false;
  tree_int(cctx, k, lpara_gettree(c, 3));
  if (stopped(cctx) || !take_coef(cctx, k, end)) return false;
  if (treeabs* s = lpara_gettree(c, 4)) {
    tree_int(cctx, k + 1, s);
    if (stopped(cctx) || !take_coef(cctx, k + 1, step)) return false;
    // A zero step would leave the counter where it is, so a range that holds the start would never
    // end.
    if (zlk_iszero(step)) {
      zlk_runerror(cctx, 12);
      return false;
    }
  } else {
    step = copycoef(*cctx->get1());
  }
  return true;
}

void tree_for_int_an_loop(t_cctx* cctx, const char* name, coef& start, coef& end, bool endborrowed, coef& step,
                          bool stepborrowed, paraabs* body, int k, treeabs* node) {
  t_loop l(cctx);
  l.name = name;
  // The new t_loop holds zeros, so each swap takes the caller's coefficient and leaves zero
  // behind. The caller may then destroy its own t_loop without freeing anything twice.
  std::swap(l.start, start);
  std::swap(l.end, end);
  std::swap(l.step, step);
  l.endborrowed = endborrowed;
  l.stepborrowed = stepborrowed;
  l.body = body;
  l.push(node);
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, k, tag, value);
  absrun_setend(*tag, *value);
  while (l.test()) {
    para_int(cctx, k, l.body);
    slot(cctx, k, tag, value);
    tree_run_cleanres(*tag, value);
    absrun_setend(*tag, *value);
    // Leaving here keeps a stop or an error from advancing the counter.
    if (stopped(cctx)) break;
    l.increment();
  }
  // The return value must move outwards before pop, which removes the frame holding it.
  tree_return_handon(l.frame);
  l.pop();
  // A stop ends the innermost loop only; clearing the flag lets the enclosing code go on.
  cctx->setStopLoop(false);
}

namespace {

void tree_for_int(t_cctx* cctx, int k, treeabs* node) {
  // The previous setting is kept and given back at the end, so that an inner loop does not switch
  // history on again while an outer one still runs.
  const bool history = cctx->disable_write_history();
  t_loop l(cctx);
  if (loop_init(cctx, k, node, l)) {
    tree_for_int_an_loop(cctx, l.name, l.start, l.end, l.endborrowed, l.step, l.stepborrowed, l.body, k, node);
    l.endborrowed = l.stepborrowed = false;  // the loop freed them
  }
  cctx->reenable_write_history(history);
}

// Gives the result of a sum over an empty range. It overwrites the slot without cleaning it, so
// the callers end the slot first.
void zero_constant(t_cctx* cctx, int k) {
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, k, tag, value);
  value->obj = new t_constante(nullptr, 0);
  *tag = kr_opaque;
}

// Slot k holds the running total and slot k + 1 the new term. The body delivers its term through
// the frame's return buffer, not through its slot. For terms 1, 2 and 3 the first is moved into k,
// then tree_add_run on the pair gives 3 and then 6.
void tree_sumfor_int(t_cctx* cctx, int k, treeabs* node) {
  const bool history = cctx->disable_write_history();
  t_loop l(cctx);
  if (loop_init(cctx, k, node, l)) {
    l.push(node);
    absrun_enum* tag;
    absrun_data* value;
    slot(cctx, k, tag, value);
    absrun_setend(*tag, *value);
    bool ran = false;
    while (l.test()) {
      ensure(cctx, k + 2);
      para_int(cctx, k + 1, l.body);
      ran = true;
      slot(cctx, k, tag, value);
      tree_run_cleanres(tag[1], value + 1);
      absrun_setend(tag[1], value[1]);
      // Only an error leaves at this point. After a stop, a term that was already returned is
      // still added, and the test after the addition ends the loop.
      if (zlk_errorflag()) break;
      absrun_enumdata* buffer = l.frame->returnbuffer;
      // A pass that returned nothing is accepted when a stop cut it short; otherwise the body
      // lacks a return and error 543 is raised.
      if (!buffer) {
        if (cctx->getStopLoop()) break;
        zlk_runerror(cctx, 543);
        break;
      }
      // The buffer is detached because its value moves to a slot; just the container is freed
      // below.
      l.frame->returnbuffer = nullptr;
      if (*tag == kr_end) {
        *tag = buffer->tag;
        *value = buffer->data;
        tree_coef2opaque_run(cctx, tag, value);
      } else {
        tag[1] = buffer->tag;
        value[1] = buffer->data;
        tree_coef2opaque_run(cctx, tag + 1, value + 1);
        if (!zlk_errorflag()) tree_add_run(cctx, tag, value, istemporary(tag[0]), istemporary(tag[1]));
      }
      free(buffer);
      if (stopped(cctx)) break;
      l.increment();
    }
    if (!ran && !stopped(cctx)) zero_constant(cctx, k);
    l.pop();
    cctx->setStopLoop(false);
  }
  cctx->reenable_write_history(history);
}

// Here the total stays in the frame's return buffer from pass to pass, where
// tree_sumforfma_return_int adds each product to it. It reaches slot k only after the loop, so the
// body works in slot k + 1 throughout.
void tree_sumforfma_int(t_cctx* cctx, int k, treeabs* node) {
  const bool history = cctx->disable_write_history();
  t_loop l(cctx);
  if (loop_init(cctx, k, node, l)) {
    l.push(node);
    absrun_enum* tag;
    absrun_data* value;
    bool ran = false;
    while (l.test()) {
      ensure(cctx, k + 2);
      ran = true;
      para_int(cctx, k + 1, l.body);
      slot(cctx, k + 1, tag, value);
      tree_run_cleanres(*tag, value);
      absrun_setend(*tag, *value);
      if (stopped(cctx)) break;
      l.increment();
    }
    slot(cctx, k, tag, value);
    absrun_setend(*tag, *value);
    if (!ran && !stopped(cctx)) {
      zero_constant(cctx, k);
    } else if (ran && !zlk_errorflag()) {
      // An error skips this step, but a stop does not, so a stopped sum gives the total reached so
      // far.
      if (absrun_enumdata* buffer = l.frame->returnbuffer) {
        l.frame->returnbuffer = nullptr;
        *tag = buffer->tag;
        *value = buffer->data;
        free(buffer);
        if (*tag == kr_opaque) {
          t_idcommon* acc = value->obj;
          // Finalizing may give back the accumulator itself or another object; in the second case
          // the accumulator is no longer referenced and is deleted here.
          value->obj = acc->Vfmacleancoef_finalize(cctx);
          if (value->obj != acc) acc->Vdelete();
        }
      } else {
        zlk_runerror(cctx, 543);
      }
    }
    l.pop();
    cctx->setStopLoop(false);
  }
  cctx->reenable_write_history(history);
}

// The first product of a sum is computed in full and stored as the return value. Later ones go
// straight into that accumulator without a separate product: with 2*3 and then 4*5 the buffer
// holds 6, then 26.
void tree_sumforfma_return_int(t_cctx* cctx, int k, treeabs* node) {
  elt_runpile* pile = tree_run_getpile(cctx);
  absrun_enum* tag;
  absrun_data* value;
  if (!pile->returnbuffer) {
    tree_mul_int(cctx, k, node);
    if (stopped(cctx)) return;
    slot(cctx, k, tag, value);
    tree_return_an_int(cctx, tag, value);
    return;
  }
  lpara_int(cctx, k, node->children);
  if (stopped(cctx)) return;
  slot(cctx, k, tag, value);
  tree_coef2opaque_run(cctx, tag, value);
  tree_coef2opaque_run(cctx, tag + 1, value + 1);
  if (stopped(cctx)) return;
  absrun_enumdata* buffer = tree_run_getpile(cctx)->returnbuffer;
  t_idcommon* acc = buffer->data.obj;
  // These flags tell the accumulation which factors it may consume. They are read first because
  // the tags are ended afterwards.
  const bool atemp = istemporary(tag[0]), btemp = istemporary(tag[1]);
  t_idcommon* r = acc->Vfmacleancoef(cctx, value[0].obj, atemp, value[1].obj, btemp);
  // the accumulation consumes acc whenever it does not give it back
  if (r != acc) {
    if (r)
      buffer->data.obj = r;
    else
      absrun_setend(buffer->tag, buffer->data);
  }
  // The accumulation took over the temporary factors.
  absrun_setend(tag[0], value[0]);
  absrun_setend(tag[1], value[1]);
}

// ---------------------------------------------------------------- if, while, try

void tree_ifthen_int(t_cctx* cctx, int k, treeabs* node) {
  // The condition is read from value->i, so it must leave an integer or boolean in the slot. Item
  // 2 is run for a nonzero value, item 3 for zero.
  tree_int(cctx, k, lpara_gettree(node->children, 1));
  if (stopped(cctx)) return;
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, k, tag, value);
  const bool yes = value->i != 0;
  absrun_setend(*tag, *value);
  para_int(cctx, k, lpara_getitem(node->children, yes ? 2 : 3));
}

void tree_whiledo_int(t_cctx* cctx, int k, treeabs* node) {
  const bool history = cctx->disable_write_history();
  // The loop has a frame of its own so that private names and stop apply to it. It shares the
  // enclosing frame's code and starts with no locals.
  elt_runpile* enclosing = tree_run_getpile(cctx);
  elt_runpile* frame = tree_run_setpile(cctx, erunpile_while, nullptr, enclosing->code, nullptr);
  frame->loc = node->loc;
  treeabs* cond = lpara_gettree(node->children, 1);
  paraabs* body = lpara_getitem(node->children, 2);
  absrun_enum* tag;
  absrun_data* value;
  while (!stopped(cctx)) {
    tree_int(cctx, k, cond);
    if (stopped(cctx)) break;
    slot(cctx, k, tag, value);
    const bool yes = value->i != 0;
    absrun_setend(*tag, *value);
    if (!yes) break;
    para_int(cctx, k, body);
    slot(cctx, k, tag, value);
    tree_run_cleanres(*tag, value);
    absrun_setend(*tag, *value);
    // As in the counted loop, private names last for one pass.
    supprime_list_celpar(cctx, frame->privatenames, &frame->locals);
  }
  // A return in the body belongs to the procedure around the loop.
  tree_return_handon(frame);
  tree_run_removepile(cctx, frame);
  cctx->setStopLoop(false);
  cctx->reenable_write_history(history);
}

// Runs item 1 and, if it raised an error, turns that error into warning 22 and runs item 2. A stop
// is not caught: with no error flag the function returns and the stop goes on outwards.
void tree_trycatch_int(t_cctx* cctx, int k, treeabs* node) {
  elt_runpile* pile = tree_run_getpile(cctx);
  tree_run_setpile_entertry(pile);
  para_int(cctx, k, lpara_getitem(node->children, 1));
  tree_run_setpile_exittry(tree_run_getpile(cctx));
  if (!zlk_errorflag()) return;
  zlk_runwarning(cctx, 22);
  zlk_seterrorflag(0);
  cctx->setPrivateSessionOcas(nullptr);
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, k, tag, value);
  // The failed block may have left a partial result in the slot that the catch block is about to
  // use.
  tree_run_cleanres(*tag, value);
  absrun_setend(*tag, *value);
  para_int(cctx, k, lpara_getitem(node->children, 2));
}

// ---------------------------------------------------------------- switch

typedef t_vectorptr<t_casevalue*> t_casevalues;

void tree_switch_int(t_cctx* cctx, int k, treeabs* node) {
  ensure(cctx, k + 1);
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, k, tag, value);
  // Slot k + 1 is emptied first because it is examined even when the selector fails and the cases
  // are not evaluated; an old kr_unknown there would be taken for a case vector.
  absrun_setend(tag[1], value[1]);
  tree_int(cctx, k, lpara_gettree(node->children, 1));
  if (!stopped(cctx)) tree_int(cctx, k + 1, lpara_gettree(node->children, 2));
  slot(cctx, k, tag, value);
  t_casevalues* cases = tag[1] == kr_unknown ? static_cast<t_casevalues*>(value[1].p) : nullptr;
  absrun_setend(tag[1], value[1]);
  if (stopped(cctx)) {
    // a case value failed: the selector is already evaluated
    tree_run_cleanres(*tag, value);
    absrun_setend(*tag, *value);
    delete cases;
    return;
  }
  tree_coef2opaque_run(cctx, tag, value);
  const t_casevalue* match = nullptr;
  if (!stopped(cctx) && (*tag == kr_opaque || *tag == kr_nd_opaque) && cases) {
    const t_idcommon* selector = value->obj;
    // Cases are tried in source order and both loops end at the first match, so a value listed in
    // two cases selects the earlier one.
    for (uint64_t c = 0; c < cases->getsize() && !match; ++c)
      for (int v = 0; v < (*cases)[c]->getcountvalue() && !match; ++v)
        if (selector->Vswitchcase((*cases)[c]->getvalue(v))) match = (*cases)[c];
  }
  slot(cctx, k, tag, value);
  tree_run_cleanres(*tag, value);
  absrun_setend(*tag, *value);
  if (stopped(cctx)) {
    delete cases;
    return;
  }
  // The body pointer is read before the vector is deleted, as the matching case goes with it.
  treeabs* code = match ? match->getcode() : nullptr;
  // The case bodies belong to the tree, not to the vector.
  delete cases;
  if (match)
    tree_int(cctx, k, code);
  else if (treeabs* other = lpara_gettree(node->children, 3))
    tree_int(cctx, k + 1, other);
}

void tree_case_int(t_cctx* cctx, int k, treeabs* node) {
  tree_int(cctx, k, lpara_gettree(node->children, 1));
  if (stopped(cctx)) return;
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, k, tag, value);
  if (*tag != kr_list_detidc) return tree_runiceerror(1000, "tree_case_int", "eparam[0]", *tag);
  // The new case takes over the list of values from the slot, while its body remains the tree's.
  // The tag kr_unknown marks the slot for tree_casevalue_vector_int, which collects it.
  value->p = new t_casevalue(static_cast<t_vectorptr<t_detidcommon*>*>(value->p), lpara_gettree(node->children, 2));
  *tag = kr_unknown;
}

// The cases in source order; a failed case leaves the ones already built to be freed.
void tree_casevalue_vector_int(t_cctx* cctx, int k, treeabs* node) {
  const int n = lpara_getcount(node->children);
  ensure(cctx, k + n);
  lparatyped_int(cctx, k, node->children);
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, k, tag, value);
  auto* cases = new t_casevalues(uint64_t(n));
  // The typed evaluation puts case c in slot k + c, so three cases in k + 1 to k + 3 become
  // entries 0 to 2. Each slot is ended as its case moves into the vector.
  for (int c = 1; c <= n; ++c) {
    if (tag[c] == kr_unknown) (*cases)[c - 1] = static_cast<t_casevalue*>(value[c].p);
    else tree_run_cleanres(tag[c], value + c);
    absrun_setend(tag[c], value[c]);
  }
  if (stopped(cctx)) {
    delete cases;
    absrun_setend(*tag, *value);
    return;
  }
  value->p = cases;
  *tag = kr_unknown;
}

// ---------------------------------------------------------------- return

void tree_return_int(t_cctx* cctx, int k, treeabs* node) {
  // A failed value (an unknown name) still holds its reference: it goes.
  const int n = tree_cmd_clearargs(cctx, k, node->children);
  lpara_int(cctx, k, node->children);
  if (stopped(cctx)) {
    tree_cmd_dropargs(cctx, k, n);
    return;
  }
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, k, tag, value);
  tree_return_an_int(cctx, tag, value);
}

// ---------------------------------------------------------------- stop, include

void tree_stop_int(t_cctx* cctx, int, treeabs*) {
  // Only the innermost frame is examined. The flag merely asks for the stop: the handlers see it
  // through stopped() and unwind, and the loop that ends clears it.
  const elt_runpile* pile = tree_run_getpile(cctx);
  switch (pile->kind) {
    case erunpile_macro:
    case erunpile_macrostl:
    case erunpile_for:
    case erunpile_while: cctx->setStopLoop(true); break;
    default: zlk_runwarning(cctx, 3);
  }
}

// ---------------------------------------------------------------- private, public

bool isscope(erunpile kind) {
  // Kinds that can hold private or public names. The search in privatepublic passes over frames of
  // other kinds towards the outer ones.
  switch (kind) {
    case erunpile_macro:
    case erunpile_macrostl:
    case erunpile_for:
    case erunpile_while:
    case erunpile_eval:
    case erunpile_file: return true;
    default: return false;
  }
}

// Without names, private marks the whole scope. Public requires a scope that is already all
// private, otherwise error 631. On success the scope takes over the name list; clean frees it on
// the failing paths.
void privatepublic(t_cctx* cctx, int k, treeabs* node, bool isprivate) {
  lpara_int(cctx, k, node->children);
  absrun_enum* tag;
  absrun_data* value;
  auto clean = [&] {
    slot(cctx, k, tag, value);
    tree_run_cleanres(*tag, value);
    absrun_setend(*tag, *value);
  };
  slot(cctx, k, tag, value);
  // a stop that came once the names were read leaves them in the slot
  if (stopped(cctx)) {
    if (*tag == kr_par) clean();
    return;
  }
  cellule_parametre* names = (*tag == kr_par) ? static_cast<cellule_parametre*>(value->p) : nullptr;
  // the names made private or public change where a name is found
  zlk_genarbre_changed();
  elt_runpile* target = tree_run_getpile(cctx);
  while (target && !isscope(target->kind)) target = target->previous;
  if (!target) {
    zlk_runwarning(cctx, isprivate ? 4 : 40);
    return clean();
  }
  if (target->kind == erunpile_file) {
    // A script file's names go to the context's record of that file: its
    // procedures find them after the include has ended.
    t_list_privatefileid* list = zlk_fileprivateid_list(cctx);
    const char* file = target->name ? target->name : "";
    if (!isprivate && !list->is_allprivate(file)) {
      zlk_runerror(cctx, 631);
      return clean();
    }
    t_privatefileid* record = list->find(file);
    if (!names) {
      if (record) record->set_allprivate();
      else list->set_allprivate(file);
      return clean();
    }
    if (!isprivate) record->append_public(names);
    else if (record) record->append_private(names);
    else list->add_private(file, names);
    // The file's record now holds the names, so the slot is ended without cleaning.
    absrun_setend(*tag, *value);
    return;
  }
  if (!isprivate && !target->allprivate) {
    zlk_runerror(cctx, 631);
    return clean();
  }
  if (!names) {
    if (isprivate) target->allprivate = 1;
    return clean();
  }
  // The walk looks up the head of the list in the outer frames' private names. A procedure or eval
  // frame is still examined before it ends the walk, because the break follows the test.
  if (target->kind == erunpile_for || target->kind == erunpile_while) {
    for (elt_runpile* p = target->previous; p; p = p->previous) {
      if (nom_in_parametre(names->name, p->privatenames)) {
        zlk_runerror(cctx, 544, names->name);
        return clean();
      }
      if (tree_run_getpile_isinmacroexecution(*p) || p->kind == erunpile_eval) break;
    }
  }
  // The whole list is checked before it is linked, so a refused name leaves the frame's lists
  // unchanged and clean can free all the cells.
  for (cellule_parametre* c = names; c; c = c->next) {
    if (zlk_genarbre_find(c->name, target->locals)) {
      zlk_runerror(cctx, isprivate ? 380 : 630, c->name);
      return clean();
    }
  }
  cellule_parametre* last = names;
  while (last->next) last = last->next;
  cellule_parametre*& list = isprivate ? target->privatenames : target->publicnames;
  // The new cells go in front: names a, b before an existing c give a, b, c. The frame then owns
  // them, hence the slot is ended, not cleaned.
  last->next = list;
  list = names;
  absrun_setend(*tag, *value);
}

void tree_private_int(t_cctx* cctx, int k, treeabs* node) { privatepublic(cctx, k, node, true); }
void tree_public_int(t_cctx* cctx, int k, treeabs* node) { privatepublic(cctx, k, node, false); }

}  // namespace

// ---------------------------------------------------------------- return values

absrun_enumdata tree_return_run(t_cctx* cctx, absrun_enum tag, absrun_data value) {
  absrun_enumdata r{value, tag};
  // A second pass is needed only when the default conversion gave a new tag, which must then go
  // through the same cases. A kr_nd_opaque is copied so that the frame does not keep a pointer to
  // a value it does not own.
  for (int pass = 0; pass < 2; ++pass) {
    if (r.tag == kr_coef || r.tag == kr_nd_coef) {
      tree_coef2opaque_run(cctx, &r.tag, &r.data);
    } else if (r.tag == kr_nd_opaque) {
      t_idcommon* obj = r.data.obj->Vgetandcopyvalue(cctx);
      r.data.obj = obj;
      r.tag = obj ? obj->Vgettypeenum() : kr_end;
    } else if (r.tag != kr_opaque && r.tag != kr_boolean && r.tag != kr_list_detidc && pass == 0 &&
               tree_default2opaque_run(cctx, &r.tag, &r.data)) {
      continue;
    }
    break;
  }
  if (zlk_errorflag()) return r;
  // The value must outlive the frame's own identifiers.
  elt_runpile* pile = tree_run_getpile(cctx);
  bool depends = false;
  // The walk over the locals has no early exit, so the flag spares the remaining identifiers the
  // check once one dependency is found. A dependent value is freed with error 486.
  auto check = [&](t_idcommon* id) {
    if (!depends && tree_return_checkdep(r, id)) depends = true;
  };
  if (pile && pile->locals) zlk_genarbre_forall(pile->locals, check);
  if (depends) {
    zlk_runerror(cctx, 486);
    tree_run_cleanres(r.tag, &r.data);
    absrun_setend(r.tag, r.data);
  }
  return r;
}

void tree_return_free(absrun_enumdata*& buffer) {
  if (!buffer) return;
  tree_run_cleanres(buffer->tag, &buffer->data);
  free(buffer);
  buffer = nullptr;
}

// The value moves from the slot to the buffer, and a later return in the same frame replaces an
// earlier one. If evaluation has stopped the buffer becomes null, which also clears the frame's
// former value.
void tree_return_an_int(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  auto* buffer = static_cast<absrun_enumdata*>(zlk_malloc(sizeof(absrun_enumdata), "SYSCHECKMALLOC"));
  *buffer = tree_return_run(cctx, *tag, *value);
  absrun_setend(*tag, *value);
  if (stopped(cctx)) tree_return_free(buffer);
  elt_runpile* pile = tree_run_getpile(cctx);
  tree_return_free(pile->returnbuffer);
  pile->returnbuffer = buffer;
}

// Moves the value out by one frame, freeing any value already waiting there. A return inside two
// nested loops thus climbs one level as each loop ends. With no outer frame the value stays where
// it is.
void tree_return_handon(elt_runpile* pile) {
  if (!pile || !pile->returnbuffer || !pile->previous) return;
  tree_return_free(pile->previous->returnbuffer);
  pile->previous->returnbuffer = pile->returnbuffer;
  pile->returnbuffer = nullptr;
}

t_casevalue::~t_casevalue() { delete m_values; }

int t_casevalue::getcountvalue() const { return m_values ? int(m_values->getsize()) : 0; }

// The index must be from 0 to getcountvalue() - 1; it is not checked here. The object remains
// owned by the case.
const t_idcommon* t_casevalue::getvalue(int i) const { return (*m_values)[i]->getIdc(); }

t_genarbre<t_idcommon*>* macro_affect_parametre_valeur(t_cctx* cctx, const char* name, t_macroarg* arg,
                                                       t_genarbre<t_idcommon*>* locals) {
  // The insertion may change the table's root, so callers must use the returned pointer and not
  // the one they passed.
  if (!insere_elt_arbre_id(cctx, name, 11, arg, &locals)) zlk_runerror(cctx, 86, name);
  return locals;
}

void tree_control_bind(t_tree_handler* table, int32_t first) {
  const t_tree_handler_row rows[] = {
#include "words_handlers_control.inc"
  };
  // The included rows supply the control-flow handlers; tree_macro_bind then adds those for
  // procedures to the same table.
  tree_int_fillhandlers(table, first, rows);
  tree_macro_bind(table, first);
}
