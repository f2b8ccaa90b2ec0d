// The modular-integer setting of a context. Empty until modular integers bring
// their fields.
#pragma once

class t_intmodinfo {};
