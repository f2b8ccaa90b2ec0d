// The keywords as a source of word completion for the console.
#include <cstring>
#include "language/frontend/keywords.h"
#include "runtime/console/console.h"
#include "language/frontend/frontend_startup.h"

namespace {
// Keywords up to and including the last completable one, "xyz_to_ell".
void completion_keywords(t_cctx*, const char* prefix, int len, t_completion_list& l) {
  for (int i = 0; i < ZLK_NB_MOTS_CLES; ++i) {
    const char* k = tab_mots_cles[i].mot;
    if (strncmp(k, prefix, len) == 0) l.add(k, k);
    if (strcmp(k, "xyz_to_ell") == 0) break;
  }
}

}  // namespace

void keywords_completion_register() { zlk_completion_setsource(ZLK_COMPLETION_KEYWORDS, completion_keywords); }
