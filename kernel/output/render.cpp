// The console renderer of the front end, and the start-up factory.
#include "output/render.h"

int t_renderstdml::mathml() { return puterr("\n\a\b\n"); }
int t_renderstdml::writebeginE() { return mathml() + puterr("<merror><mtext>"); }
int t_renderstdml::writeendE() { return puterr("</mtext></merror>") + mathml(); }

t_render* zlk_render_new(int kind) {
  switch (kind) {
    case 1: return new t_renderstdml;
    case 2: return new t_rendertex;
    case 3: return new t_renderml(1);
    case 4: return new t_renderhtml;
    default: return new t_renderstd;
  }
}
