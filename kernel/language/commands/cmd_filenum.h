// The commands of numerical data files, bound at start-up.
#pragma once

void filenum_cmd_bind();
