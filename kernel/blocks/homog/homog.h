// Homogeneous block series (kind 5): sums, products (block by block, dense,
// under truncation), division, conjugation, conversion from and expansion to
// recursive values, their questions, and the caches of product tables. The door
// of blocks/homog/: outside blocks/ the room is included through this header
// alone.
#pragma once
#include "blocks/homog/hmul2bloc_kernel.h"
#include "blocks/homog/hmul_dense.h"
#include "blocks/homog/homog_expand.h"

class t_cctx;

// The start-up entries of the room's files, called by blocks_startup.
void HDALmul2bloc_init();
void HDALinitmem(int size);
void zlk_homog_reset(t_cctx* cctx);
void homoginfo_register();
void homog_convert_register();
void homog_expand_register();
