// Growable arrays and arrays of pointers, small fixed arrays, linked lists, the
// name-keyed tree, dense matrices, the indirect sort, the term-node slabs,
// index ranges. The door of runtime/containers/: outside runtime/ the room is
// included through this header alone.
#pragma once
#include "runtime/containers/list_indice.h"
#include "runtime/containers/list_tabnum_borne.h"
#include "runtime/containers/list_variable.h"
#include "runtime/containers/tabnum_borne.h"
#include "runtime/containers/zlk_basicmatrix.h"
#include "runtime/containers/zlk_genarbre.h"
#include "runtime/containers/zlk_owner.h"
#include "runtime/containers/zlk_qsort_index.h"
#include "runtime/containers/zlk_simplelist.h"
#include "runtime/containers/zlk_stackvector.h"
#include "runtime/containers/zlk_termslab.h"
#include "runtime/containers/zlk_vector.h"
#include "runtime/containers/zlk_vectorptr.h"
