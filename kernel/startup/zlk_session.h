// The session's own steps of start-up, reset and exit (the context, the host's
// step, the history), registered by position after every layer's.
#pragma once

void zlk_session_register();
// The history directory a context starts with, into dir (ZLK_PATH_BUFSIZE
// bytes): the user directory and "/", else the search path given (the working
// folder, ending in "/").
void zlk_history_defaultdir(char* dir, const char* searchpath);
