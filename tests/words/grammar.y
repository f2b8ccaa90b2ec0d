%token <tree> before
@TOKENS@
%left "abc"
