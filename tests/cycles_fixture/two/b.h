// An angle include is followed as well.
#pragma once
#include <three/c.h>
