// The commands of the frequency analysis, bound at start-up by the numerical
// commands.
#pragma once

void naf_cmd_bind();
