// The product of two Fourier blocks by every pair of elements, zeros
// included, in the first operand's element order: the numbers of the element
// walk, for any number kinds, to check the block products against.
#pragma once
#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>

#include <cstdlib>
#include <type_traits>

#include "blocks/core/cf.h"
#include "blocks/core/hcoef_storage.h"
#include "numbers/complex/complex.h"
#include "numbers/intervals/intervals.h"
#include "numbers/mp/mp.h"
#include "numbers/common/common.h"
#include "numbers/machine/machine.h"

// Whether an element of type A is one of R's own, or of its real part.
template <class A, class R>
constexpr bool cf_test_part_of = std::is_same_v<A, R> || (std::is_same_v<R, complexe> && std::is_same_v<A, double>) ||
                                 (std::is_same_v<R, zquad> && std::is_same_v<A, double>) ||
                                 (std::is_same_v<R, zratovf> && std::is_same_v<A, ratovf>) ||
                                 (std::is_same_v<R, t_zintmp> && std::is_same_v<A, __mpz_struct[1]>) ||
                                 (std::is_same_v<R, __mpq_struct[1]> && std::is_same_v<A, __mpz_struct[1]>) ||
                                 (std::is_same_v<R, t_zratmp> &&
                                  (std::is_same_v<A, __mpq_struct[1]> || std::is_same_v<A, __mpz_struct[1]> ||
                                   std::is_same_v<A, t_zintmp>)) ||
                                 (std::is_same_v<R, __mpc_struct[1]> && std::is_same_v<A, __mpfr_struct[1]>) ||
                                 (std::is_same_v<R, t_dcbiasinterval> && std::is_same_v<A, t_dbiasinterval>) ||
                                 (std::is_same_v<R, t_ldcbiasinterval> && std::is_same_v<A, t_ldbiasinterval>);

// r (zeros over the hull) += a*b by every pair of elements, zeros included,
// a's elements in increasing index: the element walk's numbers. False for a
// pair of kinds the walk has no step for, or past eight variables.
inline bool cf_test_walk(fourcoef* r, const fourcoef& a, const fourcoef& b) {
  bool done = false;
  hcoef_forkind(r->block->kind, [&]<class PR>() {
    hcoef_forkind(a.block->kind, [&]<class P1>() {
      hcoef_forkind(b.block->kind, [&]<class P2>() {
        using ER = std::remove_pointer_t<PR>;
        using E1 = std::remove_pointer_t<P1>;
        using E2 = std::remove_pointer_t<P2>;
        if constexpr (cf_test_part_of<E1, ER> && cf_test_part_of<E2, ER>) {
          const int n = (int)r->descr->count;
          if (n > 8) return;
          int32_t* ea = fvd_initexpo(a.descr);
          for (int i = 0; i < a.block->count; ++i, fvd_incexpo(a.descr, ea, n - 1)) {
            int32_t* eb = fvd_initexpo(b.descr);
            for (int j = 0; j < b.block->count; ++j, fvd_incexpo(b.descr, eb, n - 1)) {
              int32_t e[8];
              bool in = true;
              for (int v = 0; v < n; ++v) {
                e[v] = ea[v] + eb[v];
                in = in && e[v] >= r->descr->lower[v] && e[v] <= r->descr->upper[v];
              }
              if (in)
                fminc(hcoef_elem<PR>(r->block->data, fvd_indice(r->descr, e)), hcoef_elem<P1>(a.block->data, i),
                      hcoef_elem<P2>(b.block->data, j));
            }
            free(eb);
          }
          free(ea);
          done = true;
        }
      });
    });
  });
  return done;
}
