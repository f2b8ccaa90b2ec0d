// Open files, file names, files replaced only once whole, and the block reader
// of regular files. The door of runtime/files/: outside runtime/ the room is
// included through this header alone.
#pragma once
#include "runtime/files/fileio.h"
#include "runtime/files/filename.h"
#include "runtime/files/newfile.h"
#include "runtime/files/zlk_filebuf.h"
