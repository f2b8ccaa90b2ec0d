// Keyword table: made from the table of words (language/frontend/words.txt) when
// the kernel is built, sorted by byte-wise comparison for the binary search.
#include "language/frontend/keywords.h"
#include "runtime/hooks/hooks.h"
#include <cstring>
#include "treegrammar.tab.h"

const t_mot_cle tab_mots_cles[] = {
#include "treegrammar_keywords.inc"
};
const int ZLK_NB_MOTS_CLES = sizeof tab_mots_cles / sizeof tab_mots_cles[0];

namespace {
bool (*s_istype)(const char*) = nullptr;
ZLK_HOOKSLOT("zlk_keyword_settypelookup", s_istype);
}  // namespace

void zlk_keyword_settypelookup(bool (*istype)(const char* name)) { s_istype = istype; }

namespace {
// The keyword's row, or -1.
int findword(const char* text) {
  int lo = 0, hi = ZLK_NB_MOTS_CLES - 1;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    int r = strcmp(text, tab_mots_cles[mid].mot);
    if (r == 0) return mid;
    if (r < 0) hi = mid - 1;
    else lo = mid + 1;
  }
  return -1;
}
}  // namespace

int rec_id(const char* text) {
  const int row = findword(text);
  if (row >= 0) return int32_t(tab_mots_cles[row].code);
  return s_istype && s_istype(text) ? TK_NOMTYPE : TK_SYMBOLE;
}

bool zlk_isword(const char* text) { return text && findword(text) >= 0; }

int zlk_findkeyword(int code) {
  for (int i = 0; i < ZLK_NB_MOTS_CLES; ++i)
    if (tab_mots_cles[i].code == code) return i;
  return -1;
}

const t_mot_cle* zlk_get_keywords() { return tab_mots_cles; }
