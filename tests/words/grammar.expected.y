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
%token <ival> K__flag 306 "_flag"
%token <ival> K__count 307 "_count"
%left "abc"
%%
commande:
    "zeta" '(' ')' { $$ = 3; }
  | K_single "ab" { $$ = 4; }
  | "abc" { $$ = 5; }
  ;
sujet_aide:
    "case" { $$ = 565; }
  | "zeta" { $$ = $1; }
  | "ab" { $$ = $1; }
  ;
mot_reglage:
    "_mode" { $$ = 1; }
  | "_big" { $$ = 6; }
  | "_count" { $$ = 7; }
  | "_set" { $$ = gnode0(@$, et_show_set); }
  | "_set" '=' expression_entiere { $$ = glnode(@$, et_set_set, T($3)); }
  | "_flag" { $$ = gnode0(@$, et_show_flag); }
  | "_flag" on_off { $$ = gnode(@$, et_set_flag, B($2)); }
  ;
expression_mot:
    "_path" { $$ = 2; }
  | "_big" { $$ = gnode0(@$, et_get_big); }
  ;
