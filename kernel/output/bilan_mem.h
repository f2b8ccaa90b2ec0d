// The memory report: one row per identifier that holds memory (name, bytes,
// terms), the totals, then the working-set figures of the process.
#pragma once

class t_cctx;
class t_idcommon;
template <class T>
class t_genarbre;

// Chooses the markup table for the MathML and HTML renderers, else plain text.
void bilan_mem(t_cctx* cctx);
void bilan_mem_std(t_cctx* cctx);
void bilan_mem_ml(t_cctx* cctx);
// In-order walk: each identifier writes its row and adds to the totals.
void bilan_mem_arbre(const t_genarbre<t_idcommon*>* tree, unsigned long long& bytes, unsigned long& terms);
