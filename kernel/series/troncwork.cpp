#include "series/troncwork.h"

// Nothing to prepare until truncation groups exist.
t_troncwork::t_troncwork(const troncature*, t_basicvector<int>*) {}
t_troncwork::~t_troncwork() {}
