// The frequency analysis as scripts run it: on two columns of a data file,
// with the results written to three files, and on numerical vectors, with the
// results handed back as vectors.
#pragma once
#include <cstdint>
#include "coef/coef_numtypes.h"
#include "runtime/records/records.h"

class t_idcommon;
class t_vecnumdbl;
class t_vecnumzdbl;
struct list_fenetre_naf;

// ---- the file run ----

// Analyses the first n samples (rounded down to a multiple of 6 intervals) of
// the columns icx, icy of datafile and writes name.sol, name.par and, at trace
// level 0 and above, name.prt: 1, or 0 on a refusal or when the samples cannot
// be read (nothing written then but the trace). The parameter file names the
// files as the script gave them (datatext, nametext) when these are given.
int naf_process(stnaf& s, int n, const char* datafile, const char* name, double xh, double t0, int nterm, int icx,
                int icy, const char* datatext = nullptr, const char* nametext = nullptr);
// Reads samples 0..ktabs after nulin header lines: column icx the real part,
// icy the imaginary one (a real signal reads icx only); sample k is scaled by
// exp(i a b k). 1, or 0 after error 766 (a column outside 1..66), 254 or 325.
int naf_loadsol(stnaf& s, int ktabs, complexe* tab, const char* path, int icx, int icy, int nulin, double a,
                double b);
// The solution file: the turn unit, the term count and one line per term.
int naf_savesol(int n, const complexe* amp, const double* freq, double turn, const char* path);
// The parameter file of a run, written at parpath; the other names are the
// texts it holds, trace null when there is none.
int naf_saveparameter(const stnaf& s, const char* parpath, const char* partext, const char* datafile,
                      const char* solpath, const char* trace, int icx, int icy);

// ---- the vector runs ----

// The first variant, or the second when _naf_tp is not 0: *result receives the
// amplitudes (a complex vector, or with the second variant and _naf_tp > 0 an
// array of them, one per power of t), freq the frequencies, and the residual
// vectors when both are given. The window list is consumed. Non-zero on success.
int nafg_process_tabnumreel(stnaf& s, int n, const t_vecnumdbl* re, const t_vecnumdbl* im, t_idcommon** result,
                            t_vecnumdbl* freq, t_vecnumdbl* resre, t_vecnumdbl* resim, list_fenetre_naf* windows,
                            double xh, double t0, int nterm);
// The second variant always.
int naf2_process_tabnumreel(stnaf& s, int n, const t_vecnumdbl* re, const t_vecnumdbl* im, t_idcommon** result,
                            t_vecnumdbl* freq, t_vecnumdbl* resre, t_vecnumdbl* resim, list_fenetre_naf* windows,
                            double xh, double t0, int nterm);
// The first-variant driver on an amplitude vector the caller made.
int naf_process_tabnumreel(stnaf& s, int n, const t_vecnumdbl* re, const t_vecnumdbl* im, t_vecnumzdbl* amp,
                           t_vecnumdbl* freq, t_vecnumdbl* resre, t_vecnumdbl* resim, list_fenetre_naf* windows,
                           double xh, double t0, int nterm);
