// Token declarations as the script grammar writes them.
%token END 0 "end of input"
%token <text> SYMBOLE 262 CHAINE 278
%token <ival> K_zeta 300 "zeta"  // also "Zeta"
%token <ival> K__set 301 "_set"
%token <ival> K_ab 302 "ab"
%token <ival> K_a 303 "a"  // also "A" "a_b"
%token <ival> K_abc 304 "abc"
%left "abc"
