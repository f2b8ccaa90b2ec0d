// Installation directory and bounded path texts. Path texts are built in buffers of
// ZLK_PATH_BUFSIZE bytes (520 characters and the terminator).
#pragma once
#include <cstddef>

constexpr size_t ZLK_PATH_BUFSIZE = 521;

extern "C" {
// Finds the installation directory: ZELKDIR when set, else the directory of the
// program (progpath, or the running executable when progpath is null or not found).
void zlk_findzelkdir(const char* progpath);
// The installation directory, ending with "/", or empty when none was found.
const char* zlk_getzelkdir();
}
// <installation>share/zelk/lib/ and <installation>share/zelk/libstl/.
const char* zlk_getzelkdir_sharelib();
const char* zlk_getzelkdir_sharelibstl();

// 1 when the path is not empty and starts with "/", "\" or a letter and ":".
int zlk_IsAbsolutePath(const char* path);
// Writes the working directory followed by "/" into buf (at least 522 bytes); empty
// when it cannot be read or does not fit in 520 characters.
void zlk_pwd(char* buf);
// 1 when the name exists and is not a directory.
int zlk_fileexists(const char* name);
// Copies a then as much of b as fits in size bytes; 0 when the result was cut.
int zlk_strconcat(char* dest, const char* a, const char* b, size_t size);
// Same with a third text; 0 when any part was cut.
int zlk_strconcat3(char* dest, const char* a, const char* b, const char* c, size_t size);
