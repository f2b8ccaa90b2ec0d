%token <tree> before
@TOKENS@
%left "abc"
%%
sujet_aide:
    "case" { $$ = 565; }
@HELP_WORDS@
  ;
mot_reglage:
    "_mode" { $$ = 1; }
@SETTING_RULES@
  ;
expression_mot:
    "_path" { $$ = 2; }
@SETTING_READS@
  ;
