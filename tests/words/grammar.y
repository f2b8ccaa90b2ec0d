%token <tree> before
@TOKENS@
%left "abc"
%%
commande:
    "zeta" '(' ')' { $$ = 3; }
  | K_single "ab" { $$ = 4; }
  | "abc" { $$ = 5; }
  ;
sujet_aide:
    "case" { $$ = 565; }
@HELP_WORDS@
  ;
mot_reglage:
    "_mode" { $$ = 1; }
  | "_big" { $$ = 6; }
  | "_count" { $$ = 7; }
@SETTING_RULES@
  ;
expression_mot:
    "_path" { $$ = 2; }
@SETTING_READS@
  ;
