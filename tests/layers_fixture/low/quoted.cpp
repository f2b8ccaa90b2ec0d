#include "sibling.h"
#include "high/inline.h"
#include "../high/inline.h"
#include "treegrammar.tab.h"
#include "low/gone.h"
#include <low/sibling.h>
