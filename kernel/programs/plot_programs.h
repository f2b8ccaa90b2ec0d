// The outside plotting programs: their paths, starting them and carrying
// command text to them. One program instance of each, shared by the plots and
// the command blocks.
#pragma once
#include <cstddef>

extern "C" bool zlk_gnuplot_setpath(const char* path);
bool zlk_grace_setpath(const char* path);
bool zlk_maple_setpath(const char* path);
// The stored paths, null when not set.
const char* zlk_gnuplot_getpath();
const char* zlk_grace_getpath();
const char* zlk_maple_getpath();

bool GnuplotLaunchApplication();
bool GnuplotIsRunning();
// Sends length bytes of text in order; false (with the error reported) when
// they could not all be written.
bool GnuplotExecuteCommand(const char* text, size_t length, char* reply, size_t replysize);
void GnuplotQuitApplication();

bool GraceLaunchApplication();
bool GraceIsRunning();
bool GraceExecuteCommand(const char* text, size_t length, char* reply, size_t replysize);
void GraceQuitApplication();
