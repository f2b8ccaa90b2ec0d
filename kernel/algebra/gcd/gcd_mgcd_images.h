// The acceptance of the images of one level of the gcd by evaluation and
// interpolation, shared by its dense form and the form on values modulo p.
#pragma once
#include <utility>
#include <vector>

// After a pass that filled the slots from i on: an image of a larger degree
// than the smallest seen (dmin) comes from an unlucky point and is dropped; a
// smaller degree drops every image accepted before it; an image of degree
// dmin is accepted into place i, which grows. A slot (its image, its points
// and its degree field) moves whole; the slots past i are filled again by
// the next pass.
template <class S>
void mgcd_accept_images(std::vector<S>& slots, int& i, int& dmin) {
  const int from = i, n = (int)slots.size();
  for (int j = from; j < n; ++j) {
    const int g = slots[(size_t)j].degree;
    if (g > dmin) continue;
    if (g < dmin) {
      dmin = g;
      i = 0;
    }
    if (i != j) std::swap(slots[(size_t)i], slots[(size_t)j]);
    ++i;
  }
}
