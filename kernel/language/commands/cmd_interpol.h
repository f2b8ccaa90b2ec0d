// The interpol command's handler, bound into the interpreter's command table
// with the other numerical commands.
#pragma once

void interpol_cmd_bind();
