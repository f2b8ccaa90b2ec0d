// The checked console as a server of sessions for the refusal sweep
// (tests/scripts/failalloc/sweep.py): started once, it forks a child for each
// session asked, before anything but the program's loading has run, and the
// child goes on from there as a console started afresh would. A sweep starts
// thousands of sessions, and a quarter of each is the loading of the checked
// program: its libraries, the sanitizers' own start and the registration of
// every global, all done before main and the same in every session.
//
// Only the checked build (ZELK_FAILALLOC) has it, and only ZELK_FORK_SERVER
// turns it on: the number of a sequenced-packet socket the sweep holds the
// other end of. Each message asks for one session: the working folder and the
// whole environment of the session ("folder\0NAME=value\0..."), with its
// standard input, output and error passed along. The server answers with the
// child's process id (so that the sweep can end a session that overstays) and,
// once the child ended, with its wait status, as two native ints. The server
// ends when the sweep closes its end.
#pragma once

// Returns at once in a program that is not a server; in a server, returns only
// in a child, whose standard streams, folder and environment are then the
// session's. Nothing at all in a build without the injection.
#ifdef ZELK_FAILALLOC
void console_forkserver();
#else
inline void console_forkserver() {}
#endif
