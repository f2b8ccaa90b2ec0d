// Printers of integers modulo p: a residue is shown as its balanced value, v
// when v <= floor(p/2) and v - p otherwise (v its ordinary value 0..p-1). The
// modulus is that of the calling thread's current context.
//
// The factorized printer is the real file printer on the residue type: a
// residue counts as non-negative (a negative balanced value shows as the plus
// separator followed by the minus sign of its digits), and only the ordinary
// value 1 is a unit that may be left out.
#pragma once
#include <cstdio>
#include "numbers/text/text.h"

// The balanced value of a residue under the current modulus.
template <class T>
long long affmod_balanced(T r);

// The modulus of the calling thread's context, from the modular layer, which
// registers it at start-up: false when no modulus is set,
// else p and the ordinary value 0..p-1 of the residue r of the given width in
// bytes (1, 2 or 4).
typedef bool (*t_affmod_residue_fn)(unsigned int r, int bytes, long long& value, long long& p);
void affmod_register_residue(t_affmod_residue_fn f);

// Plain formatter: the balanced value with "%lld"; the format is not used.
int sortie_fact_std(int affc, FILE* f, unsigned char r);
int sortie_fact_std(int affc, FILE* f, unsigned short r);
int sortie_fact_std(int affc, FILE* f, unsigned int r);

template <class T>
struct t_affmod_ops {
  static const T& view(const coef& c) { return *reinterpret_cast<const T*>(c.data); }
  static bool isone(T r);
  static bool isneg1(T) { return false; }
  static bool iszero(T r) { return r == 0; }
  static bool ge0(T) { return true; }
  static bool lt0(T) { return false; }
  static int std(int affc, FILE* f, T r) { return sortie_fact_std(affc, f, r); }
  static int std_abs(int affc, FILE* f, T r) { return sortie_fact_std(affc, f, r); }
  static int tex(int affc, FILE* f, T r);
  static int tex_abs(int affc, FILE* f, T r) { return tex(affc, f, r); }
  static int ml(int affc, FILE* f, T r);
  static int ml_abs(int affc, FILE* f, T r) { return ml(affc, f, r); }
};
template <>
struct t_affnum_ops<unsigned char> : t_affmod_ops<unsigned char> {};
template <>
struct t_affnum_ops<unsigned short> : t_affmod_ops<unsigned short> {};
template <>
struct t_affnum_ops<unsigned int> : t_affmod_ops<unsigned int> {};

// The MathML content form of a residue: "<cn type='integer'> ", the balanced
// value, "</cn> ".
template <class T>
void intmodcoef_MLConcept_write(FILE* f, const coef* c);

#define ZLK_AFFNUM_PARAMS bool, bool, bool, int, bool&
#define ZLK_AFFMOD_EXTERN(T)                                                                  \
  extern template int sortie_fact_reel_file<T>(t_cctx*, FILE*, const T&, ZLK_AFFNUM_PARAMS);  \
  extern template int sortie_fact_reel_file_coef<T>(t_cctx*, FILE*, const coef*, ZLK_AFFNUM_PARAMS); \
  extern template void intmodcoef_MLConcept_write<T>(FILE*, const coef*);                     \
  extern template long long affmod_balanced<T>(T);
ZLK_AFFMOD_EXTERN(unsigned char)
ZLK_AFFMOD_EXTERN(unsigned short)
ZLK_AFFMOD_EXTERN(unsigned int)
#undef ZLK_AFFMOD_EXTERN
#undef ZLK_AFFNUM_PARAMS
