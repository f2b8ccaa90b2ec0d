// Line editing of the console at a terminal: the kernel's read-line and
// clear-screen hooks go through libedit (arrow keys, the lines typed in the
// session, and the statements of the last session's history file).
#pragma once

// When standard input and standard output are both terminals, sets up the
// editor and installs its hooks; otherwise lines are read plainly, as from a
// pipe or a file. Called before the kernel starts, which empties the history
// file. Returns whether the editor is in use.
bool console_lineedit_start();
// Gives the terminal back as it was and frees the editor.
void console_lineedit_end();
