// The session's own steps of start-up, reset and exit (the context, the host's
// step, the history), registered by position after every layer's.
#pragma once

void zlk_session_register();
