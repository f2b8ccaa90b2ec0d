// The message catalogues, the message language and the user formats of the msg
// family. The door of runtime/messages/: outside runtime/ the room is included
// through this header alone.
#pragma once
#include "runtime/messages/msgfmt.h"
#include "runtime/messages/zlk_catalog.h"
#include "runtime/messages/zlk_language.h"
