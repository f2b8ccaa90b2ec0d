// What every block room shares: the entries of the three block kinds, the block
// series and their storage, the Fourier descriptor, the state of the
// homogeneous and d'Alembert representations, and the interfaces of sums,
// products and extraction. The door of blocks/core/: outside blocks/ the room
// is included through this header alone.
#pragma once
#include "blocks/core/block_declare.h"
#include "blocks/core/blocks.h"
#include "blocks/core/cf.h"
#include "blocks/core/coefextract.h"
#include "blocks/core/hadd.h"
#include "blocks/core/hcoef_elemkernels.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/hdal_state.h"
#include "blocks/core/hmul2bloc.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
