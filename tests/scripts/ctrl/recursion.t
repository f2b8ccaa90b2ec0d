// Runaway recursion stops with an error instead of overflowing the stack; the
// kernel goes on.
macro down { return %down; };
try { %down; } catch { "stopped"; };
"alive";
