// The coefficient value now lives in the runtime, which holds it by value; this
// forward keeps branches written against the old place building until they
// have rebased. Include "runtime/coef.h".
#pragma once
#include "runtime/coef.h"
