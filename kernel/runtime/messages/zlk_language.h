// Registered message catalogues (one open catalogue per supported language), the
// current message language and the per-thread ring of message buffers.
#pragma once
#include "runtime/messages/zlk_catalog.h"

// Current message-language code ("fr" or "en").
extern char* g_szLanguage;

// Size of one slot of a thread's ring; a thread holds ZLK_MSGRING_SLOTS texts at once.
constexpr int ZLK_MSGRING_SLOTS = 10;
constexpr int ZLK_MSGRING_SLOTSIZE = 1024;

void zlk_language_init();
// Registers a catalogue for every supported language: the files are
// <dir><base><lang>.cat, or under the installation's locale folder when dir is
// null. The current language's file is read at once, another language's when
// it is first selected. A file that is missing, or the current language's file
// that cannot be read, is fatal error 10042. Returns the catalogue number.
int zlk_register_languagefile(const char* dir, const char* base);
// The catalogue of the current language, or ZLK_CATD_FAILURE.
zlk_nl_catd zlk_getlanguagemsg(int catalogue);
// Like zlk_catgets, but the text is copied into the calling thread's ring: it stays
// valid until ten further lookups on the same thread.
const char* zlk_getlanguage_catgets(zlk_nl_catd cat, int set, int n, const char* def);
// The current code when it is not "fr", else null.
const char* zlk_getlanguageext();
// Selects the message language, reading its catalogue files on its first
// selection; 1 when done, 0 (and error 474 unless silent) for an unknown code or
// a file that cannot be read.
int set_language(const char* code, int silent);
// Picks the language from LANG, then LC_MESSAGES; else English unless the user's
// locale is French.
void zlk_setdefaultlanguage();
