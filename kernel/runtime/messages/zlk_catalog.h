// Plain-text message catalogues: "$set n" lines and one-line "number text" lines.
// These files are not gencat's binary format and are never handed to the C
// library's catopen.
#pragma once

struct t_zlkcatalog;
typedef t_zlkcatalog* zlk_nl_catd;

// The failure value of zlk_catopen: every bit set, as for the POSIX functions.
#define ZLK_CATD_FAILURE (reinterpret_cast<zlk_nl_catd>(-1))

// Longest accepted catalogue line, its line end included.
constexpr int ZLK_CATLINE_MAX = 510;

extern "C" {
// Reads the whole file; ZLK_CATD_FAILURE when it cannot be opened or is malformed
// (a malformed line is named on the error stream).
zlk_nl_catd zlk_catopen(const char* path, int flag);
// Message n of the set, or def when the catalogue, the set or the message is missing.
const char* zlk_catgets(zlk_nl_catd cat, int set, int n, const char* def);
// Releases the catalogue; nothing for the failure value; returns 0.
int zlk_catclose(zlk_nl_catd cat);
}
