// Placeholder until the printing layer brings its renderer classes: every kind
// prints plain text but answers its own kind. Delete this file then.
#include "output/render.h"

t_render* zlk_render_new(int kind) {
  switch (kind) {
    case 2: return new t_render(2);  // TeX
    case 3: return new t_render(1);  // MathML
    case 4: return new t_render(4);  // HTML
    default: return new t_renderstd;  // plain text, and console text for the front end
  }
}
