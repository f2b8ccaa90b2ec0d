%token <tree> before
%token END 0 "end of input"
%token <text> SYMBOLE 262
%token <text> CHAINE 278
%token POW 610
%token <ival> K_zeta 300 "zeta"
%token <ival> K__set 301 "_set"
%token <ival> K_ab 302 "ab"
%token <ival> K_single 303 "a"
%token <ival> K_abc 304 "abc"
%token <ival> K__big 305 "_big"
%left "abc"
