// Printers of integers modulo p, on the three residue widths.
#include "output/affmod.h"
#include "numbers/text/text.h"
#include "output/affdist.h"
#include "output/affiche.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"

namespace {
// Prints residues modulo p in balanced form for the three unsigned widths, as plain text, TeX,
// MathML content and terms of a distributed sum. Each of these paths gets its number from
// affmod_balanced, which asks the function held in s_residue for the modulus and the ordinary
// value. That function has to be registered before residues are printed with a modulus.
t_affmod_residue_fn s_residue = nullptr;
ZLK_HOOKSLOT("affmod_register_residue", s_residue);
}  // namespace

void affmod_register_residue(t_affmod_residue_fn f) { s_residue = f; }

template <class T>
long long affmod_balanced(T r) {
  // Both are filled by the hook and hold nothing usable when it returns false.
  long long v, p;
  if (!zlk_hooked(s_residue, "affmod_balanced")(r, (int)sizeof(T), v, p)) return r;  // no modulus: the stored value itself
  // With p = 7, p / 2 is 3, so 3 stays 3 and 4 becomes -3. With p = 2, 1 stays 1.
  return v <= p / 2 ? v : v - p;
}

template <class T>
static int plain(FILE* f, T r) {
  // A failed fprintf returns a negative number; counting it as 0 keeps it from lowering the width
  // that dist adds up.
  const int n = fprintf(f, "%lld", affmod_balanced(r));
  return n < 0 ? 0 : n;
}
int sortie_fact_std(int, FILE* f, unsigned char r) { return plain(f, r); }
int sortie_fact_std(int, FILE* f, unsigned short r) { return plain(f, r); }
int sortie_fact_std(int, FILE* f, unsigned int r) { return plain(f, r); }

template <class T>
bool t_affmod_ops<T>::isone(T r) {
  return affmod_balanced(r) == 1;
}
template <class T>
int t_affmod_ops<T>::tex(int affc, FILE* f, T r) {
  // The cast is exact: a 32-bit residue fits in the 53-bit mantissa of a double.
  sortie_fact_tex(affc, f, (double)affmod_balanced(r));
  return 0;
}
template <class T>
int t_affmod_ops<T>::ml(int affc, FILE* f, T r) {
  return sortie_fact_ml(affc, f, (double)affmod_balanced(r));
}

template <class T>
void intmodcoef_MLConcept_write(FILE* f, const coef* c) {
  fputs("<cn type='integer'> ", f);
  sortie_fact_std(0, f, t_affmod_ops<T>::view(*c));
  fputs("</cn> ", f);
}

template <class T>
static int dist(t_cctx* cctx, FILE* f, T r, list_sortie* head, int first) {
  // Returns the characters written on the line, leaving out line breaks and the indent. For a
  // later term with residue 4 modulo 7, " + " and "-3" give 5 before the factors of head.
  const int style = affdist_getstyle(cctx);
  int n = 0;
  if (style == eaffdist_semidistrows && !first) fputs("\n    ", f);
  if (!first) {
    fputs(" + ", f);
    n += 3;
  } else if (affdist_iscolumn(style)) {
    // Three blanks stand in for the missing " + ", so the first term lines up with the others.
    fputs("   ", f);
    n += 3;
  }
  n += plain(f, r);
  n += affmonome_list_sortie(cctx, f, head, true);
  if (affdist_istabular(style)) fputc('\n', f);
  return n;
}
int sortie_dist(t_cctx* cctx, FILE* f, unsigned char r, list_sortie* head, list_sortie*, int first) {
  return dist(cctx, f, r, head, first);
}
int sortie_dist(t_cctx* cctx, FILE* f, unsigned short r, list_sortie* head, list_sortie*, int first) {
  return dist(cctx, f, r, head, first);
}
int sortie_dist(t_cctx* cctx, FILE* f, unsigned int r, list_sortie* head, list_sortie*, int first) {
  return dist(cctx, f, r, head, first);
}

#define ZLK_AFFNUM_PARAMS bool, bool, bool, int, bool&
// The header declares these instances extern, so their code must be emitted here; a new width
// needs a line in both places.
#define ZLK_AFFMOD_INSTANCE(T)                                                         \
  template struct t_affmod_ops<T>;                                                     \
  template int sortie_fact_reel_file<T>(t_cctx*, FILE*, const T&, ZLK_AFFNUM_PARAMS);  \
  template int sortie_fact_reel_file_coef<T>(t_cctx*, FILE*, const coef*, ZLK_AFFNUM_PARAMS); \
  template void intmodcoef_MLConcept_write<T>(FILE*, const coef*);                     \
  template long long affmod_balanced<T>(T);
ZLK_AFFMOD_INSTANCE(unsigned char)
ZLK_AFFMOD_INSTANCE(unsigned short)
ZLK_AFFMOD_INSTANCE(unsigned int)
