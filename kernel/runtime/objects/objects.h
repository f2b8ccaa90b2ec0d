// The object model: the computation context and its constants, script values
// and the identifier type table, references and assignment, variables and their
// lists, strings, the settings listing. The door of runtime/objects/: outside
// runtime/ the room is included through this header alone.
#pragma once
#include "runtime/objects/absrun_enum.h"
#include "runtime/objects/accessor.h"
#include "runtime/objects/affect.h"
#include "runtime/objects/cctx.h"
#include "runtime/objects/chaine.h"
#include "runtime/objects/coefhooks.h"
#include "runtime/objects/couple.h"
#include "runtime/objects/detidcommon.h"
#include "runtime/objects/emptyid.h"
#include "runtime/objects/id_elt.h"
#include "runtime/objects/id_vtable.h"
#include "runtime/objects/idcommon.h"
#include "runtime/objects/idcommon_tmpl.h"
#include "runtime/objects/idflag.h"
#include "runtime/objects/idtables.h"
#include "runtime/objects/idvectordetidc.h"
#include "runtime/objects/list_elt_tab.h"
#include "runtime/objects/listvar.h"
#include "runtime/objects/mode.h"
#include "runtime/objects/seriehooks.h"
#include "runtime/objects/variable.h"
#include "runtime/objects/varzelk.h"
#include "runtime/objects/varzelk_rows.h"
