%token <ival> K_macro 440 "macro"  // also "MACRO"
%token <ival> K_MACRO 441 "MACRO"
