// The matcher behind raises(): a wrong one would let error tests pass on any text.
#include <gtest/gtest.h>
#include "runtime/standin.h"

// A conversion may stand for no text at all, so " inconnu" matches "%s inconnu". Literal pieces
// may not share characters: "a%sa" refuses "a", whose single letter cannot be both ends. In
// "a%sb%sc" the b must also be found between them.
TEST(CatalogueFormat, ConversionsMatchAnyTextLiteralsMatchThemselves) {
  const struct {
    const char* fmt;
    const char* text;
    bool match;
  } cases[] = {
      {"plain", "plain", true},
      {"plain", "plainer", false},
      {"%s inconnu", "x inconnu", true},
      {"%s inconnu", " inconnu", true},
      {"%s inconnu", "x connu", false},
      {"ligne %d : %s", "ligne 12 : a : b", true},
      {"ligne %d : %s", "ligne 12 - a", false},
      {"%-8.3lf%%", "3.142%", true},
      {"%-8.3lf%%", "3.142", false},
      {"(%s)", "()", true},
      {"(%s)", ")(", false},
      {"a%sb%sc", "abc", true},
      {"a%sb%sc", "ac", false},
      {"a%sa", "a", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(matches_catalogue_format(c.text, c.fmt), c.match) << c.fmt << " / " << c.text;
}
