// Keyword table: sorted by byte-wise comparison for the binary search; the last row
// is "xyz_to_ell". Rows marked "added" give a word to setting and numeric-mode tokens
// that had none, spelt as the rest of the system names those settings and modes.
#include "language/frontend/keywords.h"
#include "runtime/zlk_hook.h"
#include <cstring>

const t_mot_cle tab_mots_cles[ZLK_NB_MOTS_CLES] = {
    {"COMPLEX", 325},
    {"CleanEllip", 311},  // added
    {"HERMITE", 396},
    {"I", 258},
    {"LINEAR", 434},
    {"MACRO", 440},
    {"MAX", 453},
    {"MIN", 454},
    {"Mod", 455},
    {"NUMDBL", 474},
    {"NUMDBLINT", 475},  // added
    {"NUMFPMP", 477},
    {"NUMQUAD", 478},
    {"NUMQUADINT", 479},  // added
    {"NUMRAT", 480},
    {"NUMRATMP", 481},
    {"PI", 488},
    {"QUADRATIC", 500},
    {"REAL", 509},
    {"SPLINE", 551},
    {"_ALL", 292},
    {"_Arcsin", 391},  // added
    {"_Arctan", 392},  // added
    {"_Cos", 393},  // added
    {"_Exp", 394},  // added
    {"_Log", 402},  // added
    {"_Sin", 411},  // added
    {"_Tan", 412},  // added
    {"_affc", 284},
    {"_affdist", 286},
    {"_affhomog", 287},  // added
    {"_affvar", 290},  // added
    {"_assignvar", 299},  // added
    {"_cleaneps", 312},  // added
    {"_cleanflag", 313},  // added
    {"_cleanrateps", 314},  // added
    {"_comment", 324},
    {"_cpu", 332},
    {"_echo", 344},
    {"_endian", 354},
    {"_graph", 384},
    {"_hist", 397},
    {"_history", 399},
    {"_homog_compact", 400},  // added
    {"_info", 410},
    {"_integnum", 418},
    {"_ior", 426},  // added
    {"_language", 429},
    {"_link", 435},  // added
    {"_memhomog", 451},  // added
    {"_mode", 457},
    {"_modenum", 458},
    {"_modenum_prec", 459},
    {"_naf_dtour", 464},
    {"_naf_icplx", 465},
    {"_naf_iprt", 466},
    {"_naf_isec", 467},
    {"_naf_iw", 468},
    {"_naf_nulin", 469},
    {"_naf_tol", 470},
    {"_naf_tp", 471},
    {"_niveau", 473},  // added
    {"_path", 486},
    {"_quiet", 501},
    {"_read", 504},
    {"_read_history", 505},
    {"_time", 570},
    {"_userlibrary_path", 579},
    {"abs", 280},
    {"accum", 281},
    {"acos", 282},
    {"acosh", 283},
    {"affcanon", 285},  // added
    {"affmac", 288},
    {"afftab", 289},
    {"angmul", 293},  // added
    {"arg", 296},
    {"asin", 297},
    {"asinh", 298},
    {"atan", 300},
    {"atan2", 301},
    {"atanh", 302},
    {"bess", 303},  // added
    {"bilan", 304},
    {"bin", 305},  // added
    {"canonvar", 306},  // added
    {"case", 307},
    {"catch", 308},
    {"cfcoef_tabexp", 309},  // added
    {"chg_ordre", 310},  // added
    {"close", 317},
    {"cls", 318},
    {"coef_ang", 319},  // added
    {"coef_ext", 320},
    {"coef_num", 321},
    {"coef_tab", 322},
    {"coef_tabexp", 323},
    {"conj", 326},
    {"cos", 328},
    {"cosh", 330},
    {"crevar", 333},
    {"delete", 334},
    {"denom", 485},  // added
    {"deriv", 336},
    {"det", 337},
    {"dim", 338},
    {"dimtovnumC", 339},
    {"dimtovnumR", 340},
    {"dimvar", 341},
    {"div", 342},
    {"do", 343},
    {"ecriture", 345},
    {"effmac", 346},
    {"effmacros", 347},
    {"efftrmon", 348},  // added
    {"eigenvalues", 350},
    {"eigenvectors", 351},
    {"ell_to_xyz", 352},
    {"else", 353},
    {"erf", 355},
    {"erfc", 356},
    {"error", 357},
    {"evalnum", 358},
    {"exit", 502},
    {"exp", 360},
    {"expi", 335},  // added
    {"extern_display", 363},
    {"extern_function", 364},
    {"extern_lib", 365},
    {"extern_type", 366},
    {"fac", 367},
    {"fft", 368},
    {"fi", 369},
    {"file_close", 370},
    {"file_fullname", 381},
    {"file_open", 371},
    {"file_read", 372},
    {"file_readappend", 373},
    {"file_readmsg", 374},
    {"file_write", 375},
    {"file_writemsg", 376},
    {"for", 377},
    {"fracvar", 315},  // added
    {"freqa", 379},
    {"freqareson", 380},
    {"gnuplot", 382},
    {"grace", 383},
    {"hdal", 362},  // added
    {"help", 395},
    {"histogram", 398},
    {"homogene", 359},  // added
    {"hyp2f1", 401},  // added
    {"i", 258},
    {"if", 403},
    {"ifft", 404},
    {"imag", 405},
    {"imax", 406},
    {"imin", 407},
    {"include", 408},
    {"inf", 409},
    {"initcf", 389},  // added
    {"inithdal", 387},  // added
    {"inithomogene", 386},  // added
    {"int", 414},
    {"integ", 415},
    {"integnum", 416},
    {"integnumfcn", 417},
    {"integral", 419},
    {"interpol", 420},
    {"invcfcoef_tabexp", 390},  // added
    {"invcoef_tabexp", 295},  // added
    {"invhdal", 378},  // added
    {"invhomogene", 361},  // added
    {"invsereps", 349},  // added
    {"iternum", 427},
    {"kill_link", 291},  // added
    {"lapcoef", 433},  // added
    {"lapphi", 436},  // added
    {"lecture", 432},
    {"load_filename", 428},  // added
    {"loadf_filename", 421},  // added
    {"loadidentificateur", 430},  // added
    {"loadidentificateurF", 431},  // added
    {"log", 438},
    {"log10", 439},
    {"macro", 440},
    {"macro_optargs", 441},
    {"make_link", 277},  // added
    {"maple", 443},
    {"maple_get", 444},
    {"maple_put", 445},
    {"mathematica", 446},
    {"mathematica_get", 447},
    {"mathematica_put", 448},
    {"max", 449},
    {"mem", 450},
    {"min", 452},
    {"mod", 456},
    {"msg", 460},
    {"naf", 461},
    {"naftab", 462},
    {"naftab2", 463},
    {"nint", 472},
    {"numer", 484},  // added
    {"off", 482},
    {"on", 483},
    {"ord", 385},  // added
    {"paritehdal", 388},  // added
    {"pause", 487},
    {"pi", 488},
    {"plot", 489},
    {"plotf", 490},
    {"plotps", 491},
    {"plotps_end", 492},
    {"plotreset", 493},
    {"print", 494},
    {"private", 495},
    {"prod", 496},
    {"public", 497},
    {"puismax", 327},  // added
    {"puismin", 316},  // added
    {"quit", 502},
    {"random", 503},
    {"read", 506},
    {"readappend", 507},
    {"readbin", 508},
    {"real", 521},
    {"replot", 510},
    {"reset", 511},
    {"resetcanon", 294},  // added
    {"resize", 513},
    {"rest_env", 514},
    {"resultant", 331},  // added
    {"return", 516},
    {"reverse", 329},  // added
    {"reversevnum", 518},
    {"roots_interval", 522},  // added
    {"roots_numeric", 523},  // added
    {"sauve_c", 529},
    {"sauve_fortran", 530},
    {"sauve_ml", 531},
    {"sauve_tex", 532},
    {"save_env", 527},
    {"saveidentificateur", 524},  // added
    {"saveidentificateurF", 525},  // added
    {"scscp_close", 533},
    {"scscp_connect", 534},
    {"scscp_delete", 535},
    {"scscp_execute", 536},
    {"scscp_get", 537},
    {"scscp_put", 538},
    {"select", 539},
    {"sereps", 540},  // added
    {"sertrig", 541},
    {"sign", 542},
    {"simplify", 543},  // added
    {"sin", 545},
    {"sinh", 547},
    {"size", 549},
    {"sort", 550},
    {"sqrt", 552},
    {"stat", 553},
    {"statronc", 554},  // added
    {"step", 555},
    {"stop", 556},
    {"str", 557},
    {"struct", 558},
    {"subst", 559},  // added
    {"substcf", 560},  // added
    {"substpow", 561},  // added
    {"substvar", 562},  // added
    {"sum", 563},
    {"sup", 564},
    {"switch", 565},
    {"tabvar", 566},
    {"tan", 567},
    {"tanh", 568},
    {"then", 569},
    {"time_l", 571},
    {"time_s", 572},
    {"time_t", 573},
    {"to", 574},
    {"transposevnum", 575},
    {"try", 576},
    {"typeof", 577},
    {"usetrmon", 580},  // added
    {"usetronc", 581},  // added
    {"varconj", 582},  // added
    {"varhdal", 583},  // added
    {"varhomogene", 584},  // added
    {"varzelk", 586},
    {"vnumC", 587},
    {"vnumR", 588},
    {"vnumtodim", 589},
    {"while", 590},
    {"write", 591},
    {"writebin", 592},
    {"writes", 593},
    {"xyz_to_ell", 594},
};

namespace {
bool (*s_istype)(const char*) = nullptr;
ZLK_HOOKSLOT("zlk_keyword_settypelookup", s_istype);
}  // namespace

void zlk_keyword_settypelookup(bool (*istype)(const char* name)) { s_istype = istype; }

int rec_id(const char* text) {
  int lo = 0, hi = ZLK_NB_MOTS_CLES - 1;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    int r = strcmp(text, tab_mots_cles[mid].mot);
    if (r == 0) return int32_t(tab_mots_cles[mid].code);
    if (r < 0) hi = mid - 1;
    else lo = mid + 1;
  }
  return s_istype && s_istype(text) ? 279 : 262;
}

int zlk_findkeyword(int code) {
  for (int i = 0; i < ZLK_NB_MOTS_CLES; ++i)
    if (tab_mots_cles[i].code == code) return i;
  return -1;
}

const t_mot_cle* zlk_get_keywords() { return tab_mots_cles; }
