// Frequency-analysis settings and work state. Empty until frequency analysis
// brings its fields.
#pragma once

struct stnaf {};
