// Snapshots of a context's settings: a process-wide stack that scripts push
// ("save_env") and pop ("rest_env"). Truncations a snapshot refers to cannot be
// deleted or replaced while it exists; deleted variables leave the snapshots.
#pragma once

class t_cctx;
class t_idcommon;
class t_id_elt;
template <class T>
class t_genarbre;

// Pushes a snapshot of the context's settings.
void keepenv(t_cctx* cctx);
// Pops the newest snapshot into the context; run-time error 8 when none is saved.
void restenv(t_cctx* cctx);
// The current plotter, which the snapshots keep: its owner, above this layer,
// registers how it is read and chosen again (an opaque record here).
typedef void* (*t_env_getplotter_fn)();
typedef void (*t_env_setplotter_fn)(void* plotter);
void env_setplotterhooks(t_env_getplotter_fn get, t_env_setplotter_fn set);
// Frees every snapshot.
void cleanenv();
// Registers the deletion and assignment vetoes and the deletion callback.
void zlk_env_init();
// 1 when no snapshot refers to the identifier's truncation or monomial
// truncation, else 0.
int env_checkuse(const t_idcommon* id);
// 1 when the identifier may be deleted; otherwise error 495 with its name and 0.
int env_canbedelete_arbre(t_cctx* cctx, t_genarbre<t_idcommon*>* node);
// 1 when the reference names no identifier or one that may be assigned;
// otherwise error 497 with its name and 0.
int env_canaffect(t_cctx* cctx, t_id_elt* ref);
// A deleted variable leaves every snapshot's displayed list and truncation; a
// held truncation deleted by force leaves the snapshots that hold it.
void env_delete_arbre(t_cctx* cctx, t_genarbre<t_idcommon*>* node);
