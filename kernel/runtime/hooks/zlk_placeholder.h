// Marks the thin placeholders that stand for a subsystem not built yet. They are
// weak, so the subsystem's own definitions take over as soon as they exist; the
// placeholder file is then deleted.
#pragma once
#define ZLK_PLACEHOLDER __attribute__((weak))
