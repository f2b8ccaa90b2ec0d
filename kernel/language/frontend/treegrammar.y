// Grammar of the script language: statements, blocks, expressions, declarations,
// settings and commands. Actions only build trees; nothing is evaluated here.
%code requires {
#include "language/frontend/treelex.h"
#include "language/frontend/treeparse.h"
#define TGRAMSTYPE_IS_TRIVIAL 1
#define TGRAMLTYPE_IS_TRIVIAL 1
#define YYSTYPE_IS_TRIVIAL 1
#define YYLTYPE_IS_TRIVIAL 1
}

%code {
#include <cstdlib>
#include <cstring>
#include "language/frontend/tree_stmt.h"
#include "language/frontend/syntax_hint.h"
#include "language/frontend/treegrammar_build.h"
#include "runtime/objects/objects.h"
#include "runtime/console/console.h"
#include "runtime/errors/errors.h"
#include "treeabs_kinds.h"
#include "runtime/system/system.h"

// The first 200 entries live in the parser's frame; the stacks double on the heap
// up to a depth the evaluator's own stack guard then bounds.
#define YYINITDEPTH 200
#define YYMAXDEPTH 1000000

// A rule spans from its first symbol to its last; an empty rule sits at the end of
// the symbol before it.
#define YYLLOC_DEFAULT(Cur, Rhs, N)                                      \
  do {                                                                   \
    if (N) {                                                             \
      (Cur).tl_first_line = YYRHSLOC(Rhs, 1).tl_first_line;              \
      (Cur).tl_line_start = YYRHSLOC(Rhs, 1).tl_line_start;              \
      (Cur).tl_first_offset = YYRHSLOC(Rhs, 1).tl_first_offset;          \
      (Cur).tl_last_line = YYRHSLOC(Rhs, N).tl_last_line;                \
      (Cur).tl_last_offset = YYRHSLOC(Rhs, N).tl_last_offset;            \
    } else {                                                             \
      (Cur).tl_first_line = YYRHSLOC(Rhs, 0).tl_last_line - 1;           \
      (Cur).tl_line_start = YYRHSLOC(Rhs, 0).tl_line_start;              \
      (Cur).tl_last_line = YYRHSLOC(Rhs, 0).tl_last_line;                \
      (Cur).tl_first_offset = YYRHSLOC(Rhs, 0).tl_last_offset;           \
      (Cur).tl_last_offset = YYRHSLOC(Rhs, 0).tl_last_offset;            \
    }                                                                    \
  } while (0)

static int tgramlex(t_tree_yy* value, t_tree_loc* loc, sttreeparse* parse) {
  return tree_yylex(value, loc, parse, parse->scanner);
}

static void tgramerror(t_tree_loc* loc, sttreeparse* parse, const char* msg) {
  // a statement the person dropped ends unfinished: nothing to report
  if (parse->abandoned) return;
  // The grammar's own text says only "syntax error": the hint says what the
  // statement's text shows.
  const std::string hint = strcmp(msg, "syntax error") == 0 && loc ? tree_syntax_hint(parse->code, *loc) : "";
  zlk_parserror(nullptr, parse->code, loc, hint.empty() ? msg : hint.c_str());
}

#define T(x) t_gitem(x)
#define S(x) gi_text(x)
#define SC(x) gi_textcopy(x)
#define TN t_gitem(static_cast<treeabs*>(nullptr))
#define B(x) gi_int(ep_BOOL, x)
#define I(x) gi_int(ep_int, x)
#define MN(x) gi_int(ep_modenum, x)
#define GR(x) gi_int(ep_graph, x)
#define IP(x) gi_int(ep_interpol, x)
#define ADR(x) tree_operandeadr_new(x)
#define ROADR(x) tree_operandeadr_readonly_new(x)
#define VAL(x) tree_operandeval_new(x)
#define ID(x) tree_operandeid_new(x)
// A list of values to write that holds one value.
static treeabs* gecriture_seule(const t_tree_loc& loc, treeabs* value) {
  return gappend(loc, et_list_filenum_write_tabnum_new, nullptr, value);
}
}

%define api.prefix {tgram}
%define api.pure full
%define lr.type ielr
%define api.value.type {union t_tree_yy}
%define api.location.type {t_tree_loc}
%define api.token.prefix {TK_}
%locations
%parse-param {sttreeparse* parse}
%lex-param {sttreeparse* parse}
%initial-action { @$ = t_tree_loc{1, 1, 1, 1, 0}; }

%destructor { tree_delete($$); } <tree>
%destructor { free($$); } <text>

// The token rows are made from words.txt when the kernel is built.
@TOKENS@

/* Eight shift/reduce conflicts remain; in each the parser shifts, which is the
   intended reading, and a new conflict fails the build:
   - "f(": a name followed by "(" calls the outside function f (reducing would
     leave the name as a value followed by a parenthesised expression);
   - "a%": a name followed by "%" calls the procedure on the name ("a%f"),
     not a value followed by a procedure call "%f";
   - "?(c) :": the conditional takes its two values, not a bare element-wise
     condition ending at a ":" of an index range;
   - "afftab(a)" and "typeof(a)": a bare name in parentheses is the object
     named, not its value;
   - "x = ({a, 1})": the pair in parentheses assigns a truncation, the same
     tree as a list of truncations of one element;
   - "(t1, t2, ...)" of existing truncations: a truncation followed by a
     comma starts the list that holds the rest (two conflicts). */
%expect 8

/* "a || b || c" and "a && b && c" group to the right. An operand that ends at
   an operator ("?(c) : a : b + 1", "a[x - 1]", an integer argument) takes the
   operator into it: OPERANDE ranks below every operator. */
%right CONDOR
%right CONDAND
%precedence OPERANDE
%left '+' '-'
%left '*' '/' MATRIXMUL EXTMUL DOTMUL
%precedence UNARY
%left POW
%left "mod"

%type <tree> liste_instruction instruction instruction_valeur valeur_expression instruction_courte
%type <tree> bloc controle partie_sinon partie_defaut liste_cas cas commande commande_message
%type <tree> commande_simple parametres liste_nom_parametre
%type <tree> element_gnuplot element_grace
%type <tree> element_maple reprise_maple session_maple
%type <tree> element_mathematica reprise_mathematica session_mathematica
%type <tree> aide
%type <ival> sujet_aide on_off liste_option_lecture option_lecture methode_interpolation methode_hermite
%type <tree> expression expression_composee expression_mot entier_mode liste_variable_plusieurs liste_valeur_plusieurs
%type <tree> arguments_crochet
%type <tree> expression_simple paire_accolades paire_parenthese entier flottant nom identificateur suite_acces
%type <tree> liste_indice borne_indice expression_optionnelle entier_optionnel
%type <tree> comparaison mot_graphe mot_modenum condition condition_parenthese condition_ou condition_et
%type <tree> condition_vecteur condition_vecteur_ou condition_vecteur_et comparaison_vecteur
%type <tree> arguments_procedure arguments_externes liste_valeur liste_reel arguments_format
%type <tree> liste_point point liste_coef_num element_coef_num liste_coef_ext element_coef_ext
%type <tree> expression_reelle expression_double expression_entiere operande_chaine operande_coef
%type <tree> operande_coefnum operande_tab operande_tab_tabnum operande_tab_or_tabnum
%type <tree> operande_tabnum_coefnum operande_tabnum_coef_reel operande_tabnum operande_tabnum_reel
%type <tree> operande_tabnum_compl reference_identificateur destination nom_procedure variable_lue
%type <tree> operande_tabnum_reel_lu operande_tabnum_compl_lu
%type <tree> variable_seule tableau_existant tableau_reel tabvar_existant identificateur_connu
%type <tree> identificateur_syntaxe nom_simple element_delete
%type <tree> liste_declaration_tableau declaration_tableau liste_declaration_vecteur declaration_vecteur
%type <tree> liste_dimension dimension liste_identificateur declaration_struct liste_champs champs
%type <tree> liste_nom valeur_tableau lignes_vnumR ligne_vnumR element_vnumR lignes_vnumC ligne_vnumC
%type <tree> element_vnumC lignes_tableau ligne_tableau element_tableau specification_troncature
%type <tree> contenu_troncature liste_troncature element_troncature troncature_existante liste_variable
%type <tree> creation_variable liste_entier mot_reglage
%type <tree> commande_calcul liste_courbe courbe arguments_trace prefixe_bornes liste_ecriture
%type <tree> liste_lecture element_lecture liste_lecture_bin element_lecture_bin liste_tri element_tri
%type <tree> fichier_io fichier fichier_sans_chemin liste_fenetre fenetre type_ou_equation liste_equation
%type <tree> equation liste_equation_externe type_ou_equation_externe equation_externe naf_args
%type <tree> liste_var_serie element_var_serie liste_couple couple liste_var_deg element_var_deg

%start programme

%%

/* ======================================================== statements */

programme:
    liste_instruction {
      if (!parse->root) parse->root = gstatements_done($1);
      else tree_delete($1);
    }
  ;

liste_instruction:
    %empty { $$ = nullptr; }
  | liste_instruction instruction {
      if (!$1) {
        @$.tl_first_line = @2.tl_first_line;
        @$.tl_first_offset = @2.tl_first_offset;
      }
      treeabs* l = gstatements_add(@$, $1, treeyylex_get_commentaire(parse), gnode(@2, et_cmd, T($2)));
      $$ = l;
      if (parse->stream && parse->blockdepth == 0) {
        // console: one top-level statement per call
        if (!parse->root) parse->root = gstatements_done(l);
        else tree_delete(l);
        YYACCEPT;
      }
    }
  ;

instruction:
    instruction_valeur ';' {
      if ($1) $$ = gnode(@1, et_display, T($1));
      else $$ = nullptr, @$ = @2;
    }
  | instruction_valeur '$' {
      if ($1) $$ = gnode(@1, et_lpara_cmd_int, T($1));
      else $$ = nullptr, @$ = @2;
    }
  | commande ';' { $$ = $1; }
  | commande '$' { $$ = $1; }
  | element_gnuplot { $$ = $1; }
  | element_grace { $$ = $1; }
  | element_maple { $$ = $1; }
  | element_mathematica { $$ = $1; }
  | "quit" { $$ = tree_quit_new(@1, parse->quitstatus); }
  // the statement frees its reference to the name, as an assignment ending in '$' does
  | destination '=' session_maple { $$ = gnode(@$, et_lpara_cmd_int, T(gnode(@$, et_affect, T($1), T($3)))); }
  | destination '=' session_mathematica { $$ = gnode(@$, et_lpara_cmd_int, T(gnode(@$, et_affect, T($1), T($3)))); }
  ;

instruction_valeur:
    instruction_courte { $$ = $1; }
  | identificateur { $$ = ID($1); }
  | destination '=' valeur_expression { $$ = gnode(@$, et_affect, T($1), T($3)); }
  | destination '=' valeur_tableau { $$ = gnode(@$, et_affect, T($1), T($3)); }
  | expression_composee { $$ = $1; }
  | paire_accolades { $$ = $1; }
  | paire_parenthese { $$ = $1; }
  | destination ':' '=' creation_variable { $$ = tree_affectvar_new(@$, $1, $4); }
  | "crevar" '(' expression ',' liste_entier ')' { $$ = gnode(@$, et_crevarlist, T($3), T($5)); }
  | "crevar" '(' expression ')' { $$ = glnode(@$, et_crevar, T($3)); }
  | destination '=' paire_parenthese { $$ = gnode(@$, et_affect, T($1), T(gtroncvar($3))); }
  | destination '=' "expi" '(' variable_seule ',' operande_coef ',' expression_reelle ')' {
      $$ = gnode(@$, et_expi, T($1), T($5), T($7), T($9));
    }
  ;

valeur_expression:
    expression_simple { $$ = $1; }
  | paire_accolades { $$ = $1; }
  ;

instruction_courte:
    %empty { $$ = nullptr; }
  | mot_reglage { $$ = $1; }
  ;

/* A block: the marker before "{" saves the pending comment of the enclosing
   statement; comments inside attach to the block's own statements. */
bloc:
    debut_bloc '{' liste_instruction '}' { $$ = gblock_leave(parse, @$, gstatements_done($3)); }
  ;

debut_bloc:
    %empty { gblock_enter(parse); }
  ;

controle:
    "stop" { $$ = gnode0(@$, et_stop); }
  | "if" '(' condition ')' "then" bloc partie_sinon { $$ = gnode(@$, et_ifthen, T($3), T($6), T($7)); }
  | "while" '(' condition ')' "do" bloc { $$ = gnode(@$, et_whiledo, T($3), T($6)); }
  | "for" SYMBOLE '=' expression_reelle "to" expression_reelle "step" expression_reelle bloc {
      $$ = gnode(@$, et_for, S($2), T($4), T($6), T($8), T($9));
    }
  | "for" SYMBOLE '=' expression_reelle "to" expression_reelle bloc {
      $$ = gnode(@$, et_for, S($2), T($4), T($6), TN, T($7));
    }
  | "switch" '(' expression ')' '{' liste_cas partie_defaut '}' {
      $$ = gnode(@$, et_switch, T($3), T($6), T($7));
    }
  ;

partie_sinon:
    %empty { $$ = nullptr; }
  | "else" bloc { $$ = $2; }
  | "else" "if" '(' condition ')' "then" bloc partie_sinon { $$ = gnode(@$, et_ifthen, T($4), T($7), T($8)); }
  | "fi" { $$ = nullptr; }
  ;

partie_defaut:
    %empty { $$ = nullptr; }
  | "else" bloc { $$ = $2; }
  | "else" ':' bloc { $$ = $3; }
  ;

liste_cas:
    cas { $$ = gappend(@$, et_casevalue_vector, nullptr, $1); }
  | liste_cas cas { $$ = gappend(@$, et_casevalue_vector, $1, $2); }
  | liste_cas ';' { $$ = $1; }
  | liste_cas '$' { $$ = $1; }
  ;

cas:
    "case" liste_valeur ':' bloc { $$ = gnode(@$, et_case, T($2), T($4)); }
  ;

commande:
    controle { $$ = $1; }
  | commande_message { $$ = $1; }
  | commande_simple { $$ = $1; }
  | aide { $$ = $1; }
  | commande_calcul { $$ = $1; }
  | declaration_struct { $$ = $1; }
  | "include" fichier { $$ = gnode(@$, et_include, T($2)); }
  | "macro" SYMBOLE bloc { $$ = gnode(@$, et_macro_declare, S($2), TN, T($3), B(0), S(nullptr)); }
  | "macro" SYMBOLE '[' parametres ']' bloc {
      $$ = gnode(@$, et_macro_declare, S($2), T($4), T($6), B(0), S(nullptr));
    }
  | "private" "macro" SYMBOLE bloc { $$ = gnode(@$, et_macro_declare, S($3), TN, T($4), B(1), S(nullptr)); }
  | "private" "macro" SYMBOLE '[' parametres ']' bloc {
      $$ = gnode(@$, et_macro_declare, S($3), T($5), T($7), B(1), S(nullptr));
    }
  | "macro" NOMTYPE AT SYMBOLE bloc { $$ = gnode(@$, et_macro_declare, S($4), TN, T($5), B(0), S($2)); }
  | "macro" NOMTYPE AT SYMBOLE '[' parametres ']' bloc {
      $$ = gnode(@$, et_macro_declare, S($4), T($6), T($8), B(0), S($2));
    }
  | "private" "macro" NOMTYPE AT SYMBOLE bloc {
      $$ = gnode(@$, et_macro_declare, S($5), TN, T($6), B(1), S($3));
    }
  | "private" "macro" NOMTYPE AT SYMBOLE '[' parametres ']' bloc {
      $$ = gnode(@$, et_macro_declare, S($5), T($7), T($9), B(1), S($3));
    }
  | "macro" SYMBOLE AT SYMBOLE bloc { $$ = gnode(@$, et_macro_declare, S($4), TN, T($5), B(0), S($2)); }
  | "macro" SYMBOLE AT SYMBOLE '[' parametres ']' bloc {
      $$ = gnode(@$, et_macro_declare, S($4), T($6), T($8), B(0), S($2));
    }
  | "private" "macro" SYMBOLE AT SYMBOLE bloc {
      $$ = gnode(@$, et_macro_declare, S($5), TN, T($6), B(1), S($3));
    }
  | "private" "macro" SYMBOLE AT SYMBOLE '[' parametres ']' bloc {
      $$ = gnode(@$, et_macro_declare, S($5), T($7), T($9), B(1), S($3));
    }
  | "return" expression { $$ = glnode(@$, et_return, T($2)); }
  | "return" '(' liste_valeur_plusieurs ')' { $$ = glnode(@$, et_return, T($3)); }
  | "affmac" nom_procedure { $$ = glnode(@$, et_affmac, T($2)); }
  | "affmac" NOMTYPE AT SYMBOLE { $$ = gnode(@$, et_affmacstruct, S($2), S($4)); }
  | "affmac" SYMBOLE AT SYMBOLE { $$ = gnode(@$, et_affmacstruct, S($2), S($4)); }
  | "effmac" nom_procedure { $$ = glnode(@$, et_effmac, T($2)); }
  | "effmacros" { $$ = gnode0(@$, et_macro_efface_tout); }
  | AT { $$ = gnode0(@$, et_macro_listall); }
  /* declarations */
  | "delete" '(' liste_identificateur ')' { $$ = gnode(@$, et_delete, T($3)); }
  | "dim" liste_declaration_tableau { $$ = gnode(@$, et_declare_tabnum, T($2)); }
  | "dimvar" liste_declaration_tableau { $$ = gnode(@$, et_declare_tabnum_2, T($2)); }
  | "vnumR" liste_declaration_vecteur { $$ = gnode(@$, et_modenum_gettabnumreel, T($2)); }
  | "vnumC" liste_declaration_vecteur { $$ = gnode(@$, et_modenum_gettabnumcompl, T($2)); }
  | NOMTYPE liste_declaration_vecteur { $$ = gnode(@$, et_declaretype, S($1), T($2)); }
  | "struct" SYMBOLE liste_declaration_vecteur { $$ = gnode(@$, et_declaretype, S($2), T($3)); }
  | "struct" NOMTYPE liste_declaration_vecteur { $$ = gnode(@$, et_declaretype, S($2), T($3)); }
  | "tabvar" '(' tabvar_existant ')' { $$ = gnode(@$, et_tabvar, T($3)); }
  | "resize" '(' tableau_existant ',' expression_entiere ')' { $$ = gnode(@$, et_resize, T($3), T($5)); }
  | "resize" '(' tableau_existant ',' expression_entiere ',' operande_coef ')' {
      $$ = gnode(@$, et_resizecst, T($3), T($5), T($7));
    }
  /* outputs, sessions, tables, files, outside functions */
  | "bilan" { $$ = gnode0(@$, et_bilan); }
  | "bilan" "mem" { $$ = gnode0(@$, et_bilan_mem); }
  | "sauve_c" '(' identificateur_connu ',' fichier_io ')' { $$ = gnode(@$, et_export_cfile_id, T($3), T($5)); }
  | "sauve_fortran" '(' identificateur_connu ',' fichier_io ')' {
      $$ = gnode(@$, et_export_fortranfile_id, T($3), T($5));
    }
  | "sauve_ml" '(' identificateur_connu ',' fichier_io ')' { $$ = gnode(@$, et_export_mlfile_id, T($3), T($5)); }
  | "sauve_tex" '(' identificateur_connu ',' fichier_io ')' {
      $$ = gnode(@$, et_export_texfile_id, T($3), T($5));
    }
  | "saveidentificateur" '(' identificateur_connu ')' { $$ = gnode(@$, et_saveidentificateur, T($3)); }
  | "saveidentificateur" '(' identificateur_connu ',' operande_chaine ')' {
      $$ = gnode(@$, et_saveidentificateur, T($3), T($5));
    }
  | "saveidentificateur" '(' identificateur_connu ',' operande_chaine ',' operande_chaine ')' {
      $$ = gnode(@$, et_saveidentificateur, T($3), T($5), T($7));
    }
  | "saveidentificateurF" '(' identificateur_connu ')' { $$ = gnode(@$, et_saveidentificateurF, T($3)); }
  | "saveidentificateurF" '(' identificateur_connu ',' operande_chaine ')' {
      $$ = gnode(@$, et_saveidentificateurF, T($3), T($5));
    }
  | "saveidentificateurF" '(' identificateur_connu ',' operande_chaine ',' operande_chaine ')' {
      $$ = gnode(@$, et_saveidentificateurF, T($3), T($5), T($7));
    }
  | "loadidentificateur" '(' reference_identificateur ')' { $$ = gnode(@$, et_loadidentificateur, T($3)); }
  | "loadidentificateurF" '(' reference_identificateur ')' { $$ = gnode(@$, et_loadidentificateurF, T($3)); }
  | "maple_get" '(' identificateur_syntaxe ')' { $$ = gnode(@$, et_ocas_getglobal, T($3)); }
  | "maple_put" '(' identificateur_connu ')' { $$ = gnode(@$, et_ocas_putglobal, T($3)); }
  | "mathematica_get" '(' identificateur_syntaxe ')' { $$ = gnode(@$, et_ocas_getglobal_2, T($3)); }
  | "mathematica_put" '(' identificateur_connu ')' { $$ = gnode(@$, et_ocas_putglobal_2, T($3)); }
  | "maple_get" '(' identificateur_connu ',' identificateur_syntaxe ')' {
      $$ = gnode(@$, et_ocas_getprivate, T($3), T($5));
    }
  | "maple_put" '(' identificateur_connu ',' identificateur_connu ')' {
      $$ = gnode(@$, et_ocas_putprivate, T($3), T($5));
    }
  | "mathematica_get" '(' identificateur_connu ',' identificateur_syntaxe ')' {
      $$ = gnode(@$, et_ocas_getprivate_2, T($3), T($5));
    }
  | "mathematica_put" '(' identificateur_connu ',' identificateur_connu ')' {
      $$ = gnode(@$, et_ocas_putprivate_2, T($3), T($5));
    }
  | "afftab" '(' expression ')' { $$ = gnode(@$, et_afftab, T($3)); }
  | "afftab" '(' identificateur ')' {
      $$ = gnode(@$, et_afftabadr, T(gnode(@$, et_check_id_existant, T(ID($3)))));
    }
  | "stat" '(' identificateur_connu ')' { $$ = gnode(@$, et_stat, T($3)); }
  | "stat" '(' identificateur_connu ',' operande_chaine ')' { $$ = gnode(@$, et_stat, T($3), T($5)); }
  | "stat" '(' identificateur_connu ',' operande_chaine ',' operande_chaine ')' {
      $$ = gnode(@$, et_stat, T($3), T($5), T($7));
    }
  | "stat" { $$ = gnode0(@$, et_statall); }
  | "statronc" { $$ = gnode0(@$, et_statronc); }
  | "coef_tab" '(' operande_coef ',' identificateur_syntaxe ',' identificateur_syntaxe ',' liste_variable ')' {
      $$ = gnode(@$, et_coef_tab, T($3), T($5), T($7), T($9));
    }
  | "coef_tabexp" '(' operande_coef ',' identificateur_syntaxe ',' identificateur_syntaxe ',' liste_variable ')' {
      $$ = gnode(@$, et_coef_tabexp, T($3), T($5), T($7), T($9));
    }
  | "close" { $$ = gnode0(@$, et_close_run); }
  | "ecriture" '(' fichier ')' { $$ = gnode(@$, et_ecriture, T($3)); }
  | "lecture" '(' fichier ')' { $$ = gnode(@$, et_lecture, T($3)); }
  | "print" '(' expression ')' { $$ = gnode(@$, et_print, T($3)); }
  | "extern_function" '(' fichier_sans_chemin ',' operande_chaine ')' {
      $$ = gnode(@$, et_extern_function, T($3), T($5), TN);
    }
  | "extern_function" '(' fichier_sans_chemin ',' operande_chaine ',' operande_chaine ')' {
      $$ = gnode(@$, et_extern_function, T($3), T($5), T($7));
    }
  | "extern_lib" '(' fichier_sans_chemin ')' { $$ = gnode(@$, et_extern_lib, T($3)); }
  | "extern_type" '(' operande_chaine ')' { $$ = gnode(@$, et_extern_type, T($3)); }
  | "extern_display" { $$ = gnode0(@$, et_externfunc_display); }
  | "ell_to_xyz" '(' operande_tab ',' expression_reelle ',' nom_simple ',' nom_simple ')' {
      $$ = gnode(@$, et_ell_to_xyz, T($3), T($5), T($7), T($9));
    }
  | "xyz_to_ell" '(' operande_tab ',' operande_tab ',' expression_reelle ',' nom_simple ')' {
      $$ = gnode(@$, et_xyz_to_ell, T($3), T($5), T($7), T($9));
    }
  | "div" '(' expression ',' expression ',' reference_identificateur ',' reference_identificateur ')' {
      $$ = gnode(@$, et_div_euclid, T($3), T($5), T($7), T($9));
    }
  | "coef_factor" '(' expression ',' reference_identificateur ',' reference_identificateur ')' {
      $$ = gnode(@$, et_coef_factor, T($3), T($5), T($7));
    }
  /* commands named by their handlers */
  | "make_link" '(' liste_var_serie ')' { $$ = gnode(@$, et_make_link, T($3)); }
  | "kill_link" '(' liste_var_serie ')' { $$ = gnode(@$, et_kill_link, T($3)); }
  | "chg_ordre" '(' variable_seule ',' expression_entiere ')' { $$ = gnode(@$, et_chg_ordre, T($3), T($5)); }
  | "varconj" '(' liste_couple ')' { $$ = gnode(@$, et_varconj, T($3)); }
  | "canonvar" '(' liste_couple ')' { $$ = gnode(@$, et_canonvar, T($3)); }
  | "affcanon" { $$ = gnode0(@$, et_affcanon); }
  | "resetcanon" { $$ = gnode0(@$, et_resetcanon); }
  | "simplify" '(' "substpow" ',' variable_seule ',' expression_entiere ',' operande_coef ')' {
      $$ = gnode(@$, et_simplify, I($3), T($5), T($7), T($9));
    }
  | "fracvar" '(' liste_variable ')' { $$ = gnode(@$, et_fracvar, T($3)); }
  | "homogene" '(' identificateur_connu ')' { $$ = gnode(@$, et_homogene, T($3)); }
  | "invhomogene" '(' identificateur_connu ')' { $$ = gnode(@$, et_invhomogene, T($3)); }
  | "hdal" '(' identificateur_connu ')' { $$ = gnode(@$, et_hdal, T($3)); }
  | "invhdal" '(' identificateur_connu ')' { $$ = gnode(@$, et_invhdal, T($3)); }
  | "ord" '(' identificateur_connu ')' { $$ = gnode(@$, et_ord, T($3)); }
  | "inithomogene" '(' expression_entiere ',' expression_entiere ')' { $$ = gnode(@$, et_inithomogene, T($3), T($5)); }
  | "inithdal" '(' expression_entiere ',' expression_entiere ')' { $$ = gnode(@$, et_inithdal, T($3), T($5)); }
  | "inithdal" '(' expression_entiere ',' expression_entiere ',' expression_entiere ',' expression_entiere ')' {
      $$ = gnode(@$, et_inithdal, T($3), T($5), T($7), T($9));
    }
  | "varhomogene" '(' liste_variable ')' { $$ = gnode(@$, et_varhomogene, T($3)); }
  | "varhdal" '(' liste_variable ')' { $$ = gnode(@$, et_varhdal, T($3)); }
  | "paritehdal" '(' liste_variable ')' { $$ = gnode(@$, et_paritehdal, T($3)); }
  | "initcf" '(' liste_var_deg ')' { $$ = gnode(@$, et_initcf, T($3)); }
  | "cfcoef_tabexp" '(' operande_coef ',' identificateur_syntaxe ',' identificateur_syntaxe ')' {
      $$ = gnode(@$, et_cfcoef_tabexp, T($3), T($5), T($7));
    }
  | "usetronc" '(' troncature_existante ')' { $$ = gnode(@$, et_usetronc, T($3)); }
  | "usetronc" { $$ = gnode0(@$, et_usetronc_2); }
  | "usetrmon" '(' identificateur_syntaxe ')' { $$ = gnode(@$, et_usetrmon, T($3)); }
  | "efftrmon" { $$ = gnode0(@$, et_efftrmon); }
  | "CleanEllip" { $$ = gnode0(@$, et_CleanEllip); }
  | "SinE" '(' expression_entiere ')' { $$ = gnode(@$, et_SinE, T($3)); }
  | "CosE" '(' expression_entiere ')' { $$ = gnode(@$, et_CosE, T($3)); }
  | "AsR" '(' expression_entiere ')' { $$ = gnode(@$, et_AsR, T($3)); }
  | "RsA" '(' expression_entiere ')' { $$ = gnode(@$, et_RsA, T($3)); }
  | "Cosv" '(' expression_entiere ')' { $$ = gnode(@$, et_Cosv, T($3)); }
  | "Sinv" '(' expression_entiere ')' { $$ = gnode(@$, et_Sinv, T($3)); }
  | "Expiv" '(' expression_entiere ')' { $$ = gnode(@$, et_Expiv, T($3)); }
  | "RsACosv" '(' expression_entiere ')' { $$ = gnode(@$, et_RsACosv, T($3)); }
  | "RsASinv" '(' expression_entiere ')' { $$ = gnode(@$, et_RsASinv, T($3)); }
  | "RsAExpiv" '(' expression_entiere ')' { $$ = gnode(@$, et_RsAExpiv, T($3)); }
  ;

commande_message:
    "msg" '(' operande_chaine ',' arguments_format ')' { $$ = gnode(@$, et_msgformat, T($3), T($5)); }
  | "msg" operande_chaine { $$ = gnode(@$, et_msgunformat, T($2)); }
  ;

commande_simple:
    "pause" { $$ = gnode0(@$, et_pause); }
  | "pause" '(' expression_entiere ')' { $$ = gnode(@$, et_sleep, T($3)); }
  | "cls" { $$ = gnode0(@$, et_clrscr); }
  | "reset" { $$ = gnode0(@$, et_reset); }
  | "varzelk" { $$ = gnode0(@$, et_varzelk); }
  | "time_l" { $$ = gnode0(@$, et_time_partial_2); }
  | "time_s" { $$ = gnode0(@$, et_time_start); }
  | "time_t" { $$ = glnode(@$, et_time_t, TN, TN); }
  | "time_t" '(' identificateur_syntaxe ',' identificateur_syntaxe ')' { $$ = glnode(@$, et_time_t, T($3), T($5)); }
  | "save_env" { $$ = gnode0(@$, et_keepenv); }
  | "rest_env" { $$ = gnode0(@$, et_restenv); }
  | AT AT { $$ = gnode0(@$, et_reset_2); }
  | '!' operande_chaine { $$ = gnode(@$, et_shell, T($2)); }
  | "private" liste_nom { $$ = gnode(@$, et_private, T($2)); }
  | "private" "_ALL" { $$ = gnode(@$, et_private, TN); }
  | "public" liste_nom { $$ = gnode(@$, et_public, T($2)); }
  | "try" bloc "catch" bloc { $$ = gnode(@$, et_trycatch, T($2), T($4)); }
  | "error" '(' operande_chaine ')' { $$ = gnode(@$, et_error, T($3)); }
  ;

parametres:
    %empty { $$ = nullptr; }
  | liste_nom_parametre { $$ = $1; }
  | ELLIPSIS { $$ = gappend(@$, et_liste_parametre, nullptr, gnode(@1, et_texte, SC("..."))); }
  | liste_nom_parametre ',' ELLIPSIS { $$ = gappend(@$, et_liste_parametre, $1, gnode(@$, et_texte, SC("..."))); }
  ;

liste_nom_parametre:
    liste_nom_parametre ',' SYMBOLE { $$ = gappend(@$, et_liste_parametre, $1, gnode(@3, et_texte, S($3))); }
  | SYMBOLE { $$ = gappend(@$, et_liste_parametre, nullptr, gnode(@1, et_texte, S($1))); }
  ;

/* ======================================================== pass-through blocks
   The opening word is read with its terminator; the scanner switches state once
   the terminator is taken, so the next line is read in the new state. */

element_gnuplot:
    ouverture_gnuplot { $$ = gnode0(@$, et_GnuplotLaunchApplication); }
  | GNUPLOT_CMD { $$ = gnode(@$, et_gnuplot_cmd, S($1)); }
  | GNUPLOT_ZELKCMD { $$ = gnode(@$, et_gnuplot_zelkcmd, S($1)); }
  | GNUPLOT_END ';' { $$ = nullptr; }
  | GNUPLOT_END '$' { $$ = nullptr; }
  ;

ouverture_gnuplot:
    "gnuplot" bascule_gnuplot ';' { treeyylex_set_gnuplotstate(parse); }
  | "gnuplot" bascule_gnuplot '$' { treeyylex_set_gnuplotstate(parse); }
  ;

bascule_gnuplot: %empty ;

element_grace:
    ouverture_grace { $$ = gnode0(@$, et_GraceLaunchApplication); }
  | GRACE_CMD { $$ = gnode(@$, et_grace_cmd, S($1)); }
  | GRACE_ZELKCMD { $$ = gnode(@$, et_gnuplot_zelkcmd, S($1)); }
  | GRACE_END ';' { $$ = nullptr; }
  | GRACE_END '$' { $$ = nullptr; }
  ;

ouverture_grace:
    "grace" bascule_grace ';' { treeyylex_set_gracestate(parse); }
  | "grace" bascule_grace '$' { treeyylex_set_gracestate(parse); }
  ;

bascule_grace: %empty ;

element_maple:
    ouverture_maple { $$ = gnode0(@$, et_ocas_start_defaultsession); }
  | reprise_maple { $$ = gnode(@$, et_ocas_continueprivate, T($1)); }
  | MAPLE_CMD { $$ = gnode(@$, et_ocas_cmd, S($1)); }
  | MAPLE_ZELKCMD { $$ = gnode(@$, et_gnuplot_zelkcmd, S($1)); }
  | MAPLE_MULTICMD { $$ = gnode(@$, et_maple_multicmd, S($1)); }
  | MAPLE_END ';' { $$ = gnode0(@$, et_ocas_end_session); }
  | MAPLE_END '$' { $$ = gnode0(@$, et_ocas_end_session); }
  ;

ouverture_maple:
    "maple" bascule_maple ';' { treeyylex_set_maplestate(parse); }
  | "maple" bascule_maple '$' { treeyylex_set_maplestate(parse); }
  ;

bascule_maple: %empty ;

reprise_maple:
    "maple" '(' identificateur_connu ')' bascule_maple ';' { treeyylex_set_maplestate(parse); $$ = $3; }
  | "maple" '(' identificateur_connu ')' bascule_maple '$' { treeyylex_set_maplestate(parse); $$ = $3; }
  ;

session_maple:
    "maple" ';' { treeyylex_set_maplestate(parse); $$ = gnode0(@$, et_ocas_startprivate); }
  | "maple" '$' { treeyylex_set_maplestate(parse); $$ = gnode0(@$, et_ocas_startprivate); }
  ;

element_mathematica:
    ouverture_mathematica { $$ = gnode0(@$, et_ocas_start_defaultsession_2); }
  | reprise_mathematica { $$ = gnode(@$, et_ocas_continueprivate_2, T($1)); }
  | MATHEMATICA_CMD { $$ = gnode(@$, et_ocas_cmd_2, S($1)); }
  | MATHEMATICA_ZELKCMD { $$ = gnode(@$, et_gnuplot_zelkcmd, S($1)); }
  | MATHEMATICA_MULTICMD { $$ = gnode(@$, et_maple_multicmd_2, S($1)); }
  | MATHEMATICA_END ';' { $$ = gnode0(@$, et_ocas_end_session_2); }
  | MATHEMATICA_END '$' { $$ = gnode0(@$, et_ocas_end_session_2); }
  ;

ouverture_mathematica:
    "mathematica" bascule_mathematica ';' { treeyylex_set_mathematicastate(parse); }
  | "mathematica" bascule_mathematica '$' { treeyylex_set_mathematicastate(parse); }
  ;

bascule_mathematica: %empty ;

reprise_mathematica:
    "mathematica" '(' identificateur_connu ')' bascule_mathematica ';' {
      treeyylex_set_mathematicastate(parse);
      $$ = $3;
    }
  | "mathematica" '(' identificateur_connu ')' bascule_mathematica '$' {
      treeyylex_set_mathematicastate(parse);
      $$ = $3;
    }
  ;

session_mathematica:
    "mathematica" ';' { treeyylex_set_mathematicastate(parse); $$ = gnode0(@$, et_ocas_startprivate_2); }
  | "mathematica" '$' { treeyylex_set_mathematicastate(parse); $$ = gnode0(@$, et_ocas_startprivate_2); }
  ;

/* ======================================================== help */

aide:
    "help" { $$ = glnode(@$, et_help, I(-1)); }
  | '?' { $$ = glnode(@$, et_help, I(-1)); }
  | "help" sujet_aide { $$ = glnode(@$, et_help, I($2)); }
  | '?' sujet_aide { $$ = glnode(@$, et_help, I($2)); }
  | "help" SYMBOLE { $$ = glnode(@$, et_helpunknown, S($2)); }
  | "help" NOMTYPE { $$ = glnode(@$, et_helpunknown, S($2)); }
  | '?' SYMBOLE { $$ = glnode(@$, et_helpunknown, S($2)); }
  | '?' NOMTYPE { $$ = glnode(@$, et_helpunknown, S($2)); }
  ;

sujet_aide:
@HELP_WORDS@
  ;

/* ======================================================== settings words
   Alone before the terminator a setting word is shown; with "=" (or on/off) it is
   set; anywhere else it is read as a value. */

mot_reglage:
    "_mode" { $$ = gnode0(@$, et_show_mode); }
  | "_mode" '=' SYMBOLE { $$ = glnode(@3, et_setmodec, S($3)); }
  | "_mode" '=' entier_mode { $$ = glnode(@$, et_setmode, T($3)); }
  | "_modenum" '=' "NUMRAT" { $$ = glnode(@$, et_setmodenum, MN(1)); }
  | "_modenum" '=' "NUMRATMP" { $$ = glnode(@$, et_setmodenum, MN(2)); }
  | "_modenum" '=' "NUMFPMP" { $$ = glnode(@$, et_setmodenum, MN(4)); }
  | "_modenum" '=' "NUMDBL" { $$ = glnode(@$, et_setmodenum, MN(0)); }
  | "_modenum" '=' "NUMQUAD" { $$ = glnode(@$, et_setmodenum, MN(3)); }
  | "_modenum" '=' "NUMDBLINT" { $$ = glnode(@$, et_setmodenum, MN(5)); }
  | "_modenum" '=' "NUMQUADINT" { $$ = glnode(@$, et_setmodenum, MN(6)); }
  | "_endian" '=' nom { $$ = glnode(@$, et_setendian, T($3)); }
  | "_integnum" '=' nom { $$ = glnode(@$, et_setintegnumvar, T($3)); }
  | "_language" '=' nom { $$ = glnode(@$, et_setlanguage, T($3)); }
  | "_path" '=' operande_chaine { $$ = glnode(@$, et_setpath, T($3)); }
  | "_userlibrary_path" '=' operande_chaine { $$ = glnode(@$, et_setuserlibrarypath, T($3)); }
  | "_graph" '=' "grace" { $$ = glnode(@$, et_setgraph, GR(1)); }
  | "_graph" '=' "gnuplot" { $$ = glnode(@$, et_setgraph, GR(0)); }
  | "_hist" '=' on_off { $$ = gnode(@$, et_sethist, B($3)); }
  | "_quiet" on_off { $$ = gnode(@$, et_quiet, B($2)); }
  | "_read" '=' '(' liste_option_lecture ')' { $$ = glnode(@$, et_set_read, I($4)); }
  | "_read" '=' '(' ')' { $$ = glnode(@$, et_set_read, I(0)); }
  | "_read_history" '=' operande_chaine { $$ = glnode(@$, et_set_readoptions_history, T($3)); }
  /* settings written with the same forms as their neighbours */
  | "_affvar" '=' '(' liste_variable ')' { $$ = glnode(@$, et_setaffvar, T($4)); }
@SETTING_RULES@
  ;

on_off:
    "on" { $$ = 1; }
  | "off" { $$ = 0; }
  ;

liste_option_lecture:
    option_lecture { $$ = $1; }
  | liste_option_lecture ',' option_lecture { $$ = $1 + $3; }
  ;

option_lecture:
    CHAINE {
      $$ = zlk_readoptions_find($1);
      free($1);
    }
  ;


/* ======================================================== expressions */

expression_composee:
    expression '+' expression { $$ = tree_add_new(@$, $1, $3); }
  | expression '*' expression { $$ = tree_mul_new(@$, $1, $3); }
  | expression '/' expression { $$ = tree_div_new(@$, $1, $3); }
  | expression POW expression { $$ = tree_pow_new(@$, $1, $3); }
  | expression '-' expression { $$ = tree_sub_new(@$, $1, $3); }
  | expression MATRIXMUL expression { $$ = gnode(@$, et_matrixmul, T($1), T($3)); }
  | expression EXTMUL expression { $$ = tree_extmul_new(@$, $1, $3); }
  | expression DOTMUL expression { $$ = tree_dotmul_new(@$, $1, $3); }
  | '#' '[' expression ',' expression ']' { $$ = gnode(@$, et_crochet_2, T($3), T($5)); }
  | '(' '[' arguments_crochet ']' ')' { $$ = $3; }
  | '-' expression %prec UNARY { $$ = tree_neg_new(@$, $2); }
  | '+' expression %prec UNARY { $$ = $2; }
  | '(' expression_simple ')' { $$ = $2; }
  | '(' paire_parenthese ')' { $$ = $2; }
  | CONDLT expression CONDGT { $$ = glnode(@$, et_multrmon, T(gnode(@2, et_operation_coef, T($2)))); }
  | CONDLT expression ',' expression CONDGT { $$ = gnode(@$, et_multrmon2, T($2), T($4)); }
  | entier { $$ = $1; }
  | flottant { $$ = $1; }
  | "atan2" '(' expression ',' expression ')' { $$ = gnode(@$, et_atan2, T($3), T($5)); }
  | "cos" '(' expression ')' { $$ = tree_cos_new(@$, $3); }
  | "sin" '(' expression ')' { $$ = tree_sin_new(@$, $3); }
  | "tan" '(' expression ')' { $$ = tree_tan_new(@$, $3); }
  | "cosh" '(' expression ')' { $$ = tree_cosh_new(@$, $3); }
  | "sinh" '(' expression ')' { $$ = tree_sinh_new(@$, $3); }
  | "tanh" '(' expression ')' { $$ = tree_tanh_new(@$, $3); }
  | "atan" '(' expression ')' { $$ = tree_atan_new(@$, $3); }
  | "acos" '(' expression ')' { $$ = tree_acos_new(@$, $3); }
  | "asin" '(' expression ')' { $$ = tree_asin_new(@$, $3); }
  | "atanh" '(' expression ')' { $$ = tree_atanh_new(@$, $3); }
  | "acosh" '(' expression ')' { $$ = tree_acosh_new(@$, $3); }
  | "asinh" '(' expression ')' { $$ = tree_asinh_new(@$, $3); }
  | "abs" '(' expression ')' { $$ = tree_abs_new(@$, $3); }
  | "arg" '(' expression ')' { $$ = tree_arg_new(@$, $3); }
  | "exp" '(' expression ')' { $$ = tree_exp_new(@$, $3); }
  | "erf" '(' expression ')' { $$ = gnode(@$, et_erf, T($3)); }
  | "erfc" '(' expression ')' { $$ = gnode(@$, et_erfc, T($3)); }
  | "log" '(' expression ')' { $$ = tree_log_new(@$, $3); }
  | "log10" '(' expression ')' { $$ = tree_log10_new(@$, $3); }
  | "int" '(' expression ')' { $$ = tree_pent_new(@$, $3); }
  | "nint" '(' expression ')' { $$ = gnode(@$, et_nint, T($3)); }
  | "sign" '(' expression ')' { $$ = gnode(@$, et_sign, T($3)); }
  | "evalnum" '(' operande_coef ',' "REAL" ',' liste_point ')' {
      $$ = gnode(@$, et_evalnum, T($3), B(1), T($7));
    }
  | "evalnum" '(' operande_coef ',' "COMPLEX" ',' liste_point ')' {
      $$ = gnode(@$, et_evalnum, T($3), B(0), T($7));
    }
  | "evalnum" '(' operande_coef ',' liste_point ')' {
      zlk_parserror(nullptr, parse->code, &@$, zlk_getmsgerror(389));
      tree_delete($3);
      tree_delete($5);
      $$ = nullptr;
    }
  | "i" { $$ = tree_icomplexe_new(@$); }
  | CONDLT expression_reelle '|' expression_reelle CONDGT { $$ = tree_intervalle_new(@$, $2, $4); }
  | "deriv" '(' expression ',' variable_seule ')' { $$ = gnode(@$, et_deriv, T($3), T($5)); }
  | "integ" '(' expression ',' variable_seule ')' { $$ = gnode(@$, et_integ, T($3), T($5)); }
  | "fac" '(' expression ')' { $$ = tree_fac_new(@$, $3); }
  | "sqrt" '(' expression ')' { $$ = tree_sqrt_new(@$, $3); }
  | "conj" '(' expression ')' { $$ = tree_conj_new(@$, $3); }
  | "real" '(' expression ')' { $$ = tree_real_new(@$, $3); }
  | "imag" '(' expression ')' { $$ = tree_imag_new(@$, $3); }
  | '%' nom_procedure { $$ = gnode(@$, et_macro_execute, T($2), TN); }
  | '%' nom_procedure '[' arguments_procedure ']' { $$ = gnode(@$, et_macro_execute, T($2), T($4)); }
  | identificateur '%' SYMBOLE { $$ = gnode(@$, et_macro_execute_struct, T(ADR($1)), S($3), TN); }
  | identificateur '%' SYMBOLE '[' arguments_procedure ']' {
      $$ = gnode(@$, et_macro_execute_struct, T(ADR($1)), S($3), T($5));
    }
  | "coef_ext" '(' expression ',' liste_coef_ext ')' { $$ = gnode(@$, et_coef_ext, T($3), T($5)); }
  | "coef_num" '(' expression ',' liste_coef_num ')' { $$ = gnode(@$, et_coef_num, T($3), T($5)); }
  | "size" '(' expression ',' expression_entiere ')' { $$ = gnode(@$, et_size, T($3), T($5)); }
  | "size" '(' expression ')' { $$ = gnode(@$, et_size, T($3), TN); }
  | "size" '(' "macro_optargs" ')' { $$ = gnode0(@$, et_size_macrooptionalargs); }
  | CHAINE { $$ = gnode(@$, et_texte, S($1)); }
  | "MIN" '(' liste_valeur ')' { $$ = gnode(@$, et_tabnum_minterme, T($3)); }
  | "MAX" '(' liste_valeur ')' { $$ = gnode(@$, et_tabnum_maxterme, T($3)); }
  | "min" '(' liste_reel ')' { $$ = tree_min_new(@$, $3); }
  | "max" '(' liste_reel ')' { $$ = tree_max_new(@$, $3); }
  | '?' condition_vecteur { $$ = $2; }
  | '?' condition_vecteur ':' operande_tabnum_coefnum ':' operande_tabnum_coefnum {
      $$ = gnode(@$, et_condition_tabnum, T($2), T($4), T($6));
    }
  | "select" '(' comparaison_vecteur ',' operande_tab_or_tabnum ')' { $$ = gnode(@$, et_select, T($3), T($5)); }
  | "select" '(' condition_vecteur ',' operande_tab_or_tabnum ')' { $$ = gnode(@$, et_select, T($3), T($5)); }
  | "transposevnum" '(' operande_tab ')' { $$ = gnode(@$, et_transposevnum, T($3)); }
  | "prod" '(' operande_tabnum ')' { $$ = gnode(@$, et_vecnum_prod, T($3)); }
  | "sum" '(' expression ')' { $$ = gnode(@$, et_sum, T($3)); }
  | "sum" '(' expression ',' operande_chaine ')' { $$ = gnode(@$, et_sum, T($3), T($5)); }
  | "sum" '(' expression ',' operande_chaine ',' operande_chaine ')' {
      $$ = gnode(@$, et_sum, T($3), T($5), T($7));
    }
  | "sum" SYMBOLE '=' expression_reelle "to" expression_reelle "step" expression_reelle bloc {
      $$ = gnode(@$, et_sumfor, S($2), T($4), T($6), T($8), T($9));
    }
  | "sum" SYMBOLE '=' expression_reelle "to" expression_reelle bloc {
      $$ = gnode(@$, et_sumfor, S($2), T($4), T($6), TN, T($7));
    }
  | "imin" '(' operande_tabnum_reel ')' { $$ = gnode(@$, et_vecnum_indexmin, T($3)); }
  | "imax" '(' operande_tabnum_reel ')' { $$ = gnode(@$, et_vecnum_indexmax, T($3)); }
  | "accum" '(' expression ')' { $$ = gnode(@$, et_accum, T($3)); }
  | "reversevnum" '(' expression ')' { $$ = gnode(@$, et_reversevnum, T($3)); }
  | "det" '(' expression ')' { $$ = tree_det_new(@$, $3); }
  | "det" '(' expression ',' operande_chaine ')' { $$ = tree_det2_new(@$, $3, $5); }
  | "eigenvalues" '(' expression ')' { $$ = gnode(@$, et_eigenvalues, T($3)); }
  | "read" { $$ = gnode0(@$, et_read); }
  | "inf" '(' operande_coefnum ')' { $$ = gnode(@$, et_coef_inf, T($3)); }
  | "sup" '(' operande_coefnum ')' { $$ = gnode(@$, et_coef_sup, T($3)); }
  | "inf" '(' expression ',' expression_entiere ')' { $$ = gnode(@$, et_infarray, T($3), T($5)); }
  | "sup" '(' expression ',' expression_entiere ')' { $$ = gnode(@$, et_suparray, T($3), T($5)); }
  | "Mod" '(' expression ',' expression ')' { $$ = gnode(@$, et_modp, T($3), T($5)); }
  | "gcd" '(' expression ',' expression ')' { $$ = gnode(@$, et_gcd, T($3), T($5)); }
  | "mod" '(' expression ',' expression ')' { $$ = gnode(@$, et_mod, T($3), T($5)); }
  | "random" '(' expression_reelle ')' { $$ = gnode(@$, et_random_coef, T($3)); }
  | "numer" '(' expression ')' { $$ = gnode(@$, et_coef_numer, T($3)); }
  | "denom" '(' expression ')' { $$ = gnode(@$, et_coef_denom, T($3)); }
  | "_Arcsin" '(' variable_seule ',' expression_entiere ')' { $$ = gnode(@$, et_Arcsin, T($3), T($5)); }
  | "_Arctan" '(' variable_seule ',' expression_entiere ')' { $$ = gnode(@$, et_Arctan, T($3), T($5)); }
  | "_Cos" '(' variable_seule ',' expression_entiere ')' { $$ = gnode(@$, et_Cos, T($3), T($5)); }
  | "_Exp" '(' variable_seule ',' expression_entiere ')' { $$ = gnode(@$, et_Exp, T($3), T($5)); }
  | "_Log" '(' variable_seule ',' expression_entiere ')' { $$ = gnode(@$, et_Log, T($3), T($5)); }
  | "_Sin" '(' variable_seule ',' expression_entiere ')' { $$ = gnode(@$, et_Sin, T($3), T($5)); }
  | "_Tan" '(' variable_seule ',' expression_entiere ')' { $$ = gnode(@$, et_Tan, T($3), T($5)); }
  | "hyp2f1" '(' expression_reelle ',' expression_reelle ',' expression_reelle ',' expression_reelle ')' {
      $$ = gnode(@$, et_hyp2f1, T($3), T($5), T($7), T($9));
    }
  | "lapcoef" '(' expression_reelle ',' expression_entiere ',' expression_reelle ')' {
      $$ = gnode(@$, et_lapcoef, T($3), T($5), T($7));
    }
  | "lapphi" '(' expression_reelle ',' expression_entiere ',' expression_entiere ',' expression_reelle ')' {
      $$ = gnode(@$, et_lapphi, T($3), T($5), T($7), T($9));
    }
  | expression "mod" expression { $$ = gnode(@$, et_mod, T($1), T($3)); }
  | "sertrig" '(' operande_tabnum_compl ',' operande_tabnum_reel ',' variable_seule ')' {
      $$ = gnode(@$, et_sertrig, T($3), T($5), T($7));
    }
  | "sertrig" '(' operande_tabnum_compl ',' operande_tabnum_reel ',' variable_seule ',' expression_double ')' {
      $$ = gnode(@$, et_sertrig2, T($3), T($5), T($7), T($9));
    }
  | "interpol" '(' methode_interpolation ',' operande_tabnum_reel ',' operande_tabnum_reel ','
      operande_tabnum_reel ')' {
      $$ = gnode(@$, et_interpol, IP($3), T($5), T($7), T($9), I(0));
    }
  | "interpol" '(' methode_hermite ',' operande_tabnum_reel ',' operande_tabnum_reel ','
      operande_tabnum_reel ',' expression_entiere ')' {
      $$ = gnode(@$, et_interpol, IP($3), T($5), T($7), T($9), T($11));
    }
  | "integral" '(' operande_tabnum ',' expression_reelle ',' expression_entiere ',' identificateur_syntaxe ')' {
      $$ = gnode(@$, et_integral, T($3), T($5), T($7), T($9));
    }
  | "integral" '(' operande_tabnum ',' expression_reelle ',' expression_entiere ',' identificateur_syntaxe ','
      operande_chaine ')' {
      $$ = gnode(@$, et_integral, T($3), T($5), T($7), T($9), T($11));
    }
  | "pi" { $$ = tree_pi_new(@$); }
  /* vector constructors: values like any other */
  | "vnumR" '(' expression_reelle ',' expression_reelle ',' expression_reelle ')' {
      $$ = gnode(@$, et_initvnumR, T($3), T($5), T($7), S(nullptr));
    }
  | "vnumR" '(' expression_reelle ',' expression_reelle ')' {
      $$ = gnode(@$, et_initvnumR, T($3), T($5), TN, S(nullptr));
    }
  | "vnumR" '[' lignes_vnumR ']' { $$ = gnode(@$, et_setvnumR, T(glist_inorder($3))); }
  | "vnumC" '[' lignes_vnumC ']' { $$ = gnode(@$, et_setvnumR, T(glist_inorder($3))); }
  | "vnumR" '(' expression ')' { $$ = gnode(@$, et_convert, SC("vnumR"), T($3)); }
  | "vnumC" '(' expression ')' { $$ = gnode(@$, et_convert, SC("vnumC"), T($3)); }
  | "histogram" '(' operande_tabnum_reel ',' operande_tabnum_reel ')' {
      $$ = gnode(@$, et_histogram, T($3), T($5));
    }
  | "vnumtodim" '(' operande_tab_tabnum ')' { $$ = gnode(@$, et_vnumtodim, T($3)); }
  | "dimtovnumR" '(' operande_tab ')' { $$ = gnode(@$, et_dim2vnumR, T($3)); }
  | "dimtovnumC" '(' operande_tab ')' { $$ = gnode(@$, et_dim2vnumC, T($3)); }
  | "str" '(' expression ',' operande_tabnum_coef_reel ')' {
      $$ = gnode(@$, et_strformat, T(gnode(@3, et_operation_chaine, T($3))), T($5));
    }
  | "str" '(' expression ')' { $$ = gnode(@$, et_str, T($3)); }
  | "typeof" '(' expression ')' { $$ = gnode(@$, et_typeof, T($3)); }
  | "convcf" '(' expression ')' { $$ = gnode(@$, et_convcf, T($3)); }
  | "invcf" '(' expression ')' { $$ = gnode(@$, et_invcf, T($3)); }
  | "typeof" '(' identificateur ')' { $$ = gnode(@$, et_typeofadr, T(ID($3))); }
  /* values of commands named by their handlers */
  | "invcoef_tabexp" '(' operande_tab ',' operande_tab_tabnum ',' liste_variable ')' {
      $$ = gnode(@$, et_invcoef_tabexp, T($3), T($5), T($7));
    }
  | "coef_ang" '(' operande_coef ',' liste_coef_ext ')' { $$ = gnode(@$, et_coef_ang, T($3), T($5)); }
  | "roots_numeric" '(' operande_coef ',' "REAL" ',' expression_entiere ',' identificateur_syntaxe ','
      identificateur_syntaxe ',' identificateur_syntaxe ')' {
      $$ = gnode(@$, et_roots_numeric, T($3), B(1), T($7), T($9), T($11), T($13), TN);
    }
  | "roots_numeric" '(' operande_coef ',' "COMPLEX" ',' expression_entiere ',' identificateur_syntaxe ','
      identificateur_syntaxe ',' identificateur_syntaxe ')' {
      $$ = gnode(@$, et_roots_numeric, T($3), B(0), T($7), T($9), T($11), T($13), TN);
    }
  | "roots_numeric" '(' operande_coef ',' "REAL" ',' expression_entiere ',' identificateur_syntaxe ','
      identificateur_syntaxe ',' identificateur_syntaxe ',' liste_variable ')' {
      $$ = gnode(@$, et_roots_numeric, T($3), B(1), T($7), T($9), T($11), T($13), T($15));
    }
  | "roots_numeric" '(' operande_coef ',' "COMPLEX" ',' expression_entiere ',' identificateur_syntaxe ','
      identificateur_syntaxe ',' identificateur_syntaxe ',' liste_variable ')' {
      $$ = gnode(@$, et_roots_numeric, T($3), B(0), T($7), T($9), T($11), T($13), T($15));
    }
  | "roots_interval" '(' operande_coef ',' "REAL" ',' expression_double ',' identificateur_syntaxe ')' {
      $$ = gnode(@$, et_roots_interval, T($3), B(1), T($7), T($9), TN);
    }
  | "roots_interval" '(' operande_coef ',' "COMPLEX" ',' expression_double ',' identificateur_syntaxe ')' {
      $$ = gnode(@$, et_roots_interval, T($3), B(0), T($7), T($9), TN);
    }
  | "roots_interval" '(' operande_coef ',' "REAL" ',' expression_double ',' identificateur_syntaxe ','
      liste_variable ')' {
      $$ = gnode(@$, et_roots_interval, T($3), B(1), T($7), T($9), T($11));
    }
  | "roots_interval" '(' operande_coef ',' "COMPLEX" ',' expression_double ',' identificateur_syntaxe ','
      liste_variable ')' {
      $$ = gnode(@$, et_roots_interval, T($3), B(0), T($7), T($9), T($11));
    }
  | "subst" '(' expression ',' expression ',' expression ')' { $$ = gnode(@$, et_subst, T($3), T($5), T($7)); }
  | "substpow" '(' expression ',' expression ',' expression_entiere ',' expression ',' expression_entiere ')' {
      $$ = gnode(@$, et_substpow, T($3), T($5), T($7), T($9), T($11));
    }
  | "substvar" '(' operande_coef ',' liste_couple ')' { $$ = gnode(@$, et_substvar, T($3), T($5)); }
  | "puismin" '(' expression ',' variable_seule ')' { $$ = gnode(@$, et_puismin, T($3), T($5)); }
  | "puismax" '(' expression ',' variable_seule ')' { $$ = gnode(@$, et_puismax, T($3), T($5)); }
  | "reverse" '(' expression ',' variable_seule ')' { $$ = gnode(@$, et_reverse, T($3), T($5)); }
  | "resultant" '(' operande_coef ',' operande_coef ',' variable_seule ')' {
      $$ = gnode(@$, et_resultant, T($3), T($5), T($7), TN);
    }
  | "resultant" '(' operande_coef ',' operande_coef ',' variable_seule ',' expression ')' {
      $$ = gnode(@$, et_resultant, T($3), T($5), T($7), T(gnode(@9, et_check_entierlong, T($9))));
    }
  | "angmul" '(' operande_coef ',' variable_seule ',' operande_tab ')' {
      $$ = gnode(@$, et_angmul, T($3), T($5), T($7));
    }
  | "bess" '(' variable_seule ',' expression_entiere ',' expression_entiere ')' {
      $$ = gnode(@$, et_bess, T($3), T($5), T($7));
    }
  | "bin" '(' variable_seule ',' expression_reelle ',' expression_double ')' {
      $$ = gnode(@$, et_bin, T($3), T($5), T($7));
    }
  | "sereps" '(' operande_coef ',' variable_seule ',' expression_double ')' {
      $$ = gnode(@$, et_sereps, T($3), T($5), T($7));
    }
  | "invsereps" '(' operande_coef ',' variable_seule ',' expression_double ')' {
      $$ = gnode(@$, et_invsereps, T($3), T($5), T($7));
    }
  | "invcfcoef_tabexp" '(' operande_tab_or_tabnum ')' { $$ = gnode(@$, et_invcfcoef_tabexp, T($3)); }
  | "substcf" '(' operande_coef ',' liste_coef_num ')' { $$ = gnode(@$, et_substcf, T($3), T($5)); }
  /* files, connections, outside functions */
  | "file_open" '(' fichier ',' "write" ')' { $$ = gnode(@$, et_file_openwrite, T($3)); }
  | "file_open" '(' fichier ',' "read" ')' { $$ = gnode(@$, et_file_openread, T($3)); }
  | "file_fullname" '(' operande_chaine ')' { $$ = gnode(@$, et_absolutefilename, T($3)); }
  | "load_filename" '(' fichier ')' { $$ = gnode(@$, et_load_filename, T($3)); }
  | "loadf_filename" '(' fichier ')' { $$ = gnode(@$, et_loadf_filename, T($3)); }
  | SYMBOLE '(' arguments_externes ')' { $$ = gnode(@$, et_external_execute, S($1), T($3)); }
  | SYMBOLE '(' ')' { $$ = gnode(@$, et_external_execute, S($1), TN); }
  | "scscp_connect" '(' operande_chaine ',' expression_entiere ')' {
      $$ = gnode(@$, et_scscp_connect, T($3), T($5));
    }
  | "scscp_get" '(' expression ')' { $$ = gnode(@$, et_scscp_get, T($3)); }
  | "scscp_put" '(' reference_identificateur ',' reference_identificateur ')' {
      $$ = gnode(@$, et_scscp_put, T($3), T($5), TN);
    }
  | "scscp_put" '(' reference_identificateur ',' reference_identificateur ',' operande_chaine ')' {
      $$ = gnode(@$, et_scscp_put, T($3), T($5), T($7));
    }
  | "scscp_execute" '(' reference_identificateur ',' operande_chaine ',' operande_chaine ',' operande_chaine ','
      arguments_procedure ')' {
      $$ = gnode(@$, et_scscp_execute, T($3), T($5), T($7), T($9), T($11));
    }
  | "scscp_execute" '(' reference_identificateur ',' operande_chaine ',' operande_chaine ',' operande_chaine ')' {
      $$ = gnode(@$, et_scscp_execute, T($3), T($5), T($7), T($9), TN);
    }
  ;

/* Three layers, so that a statement or an assignment made of one outer form
   alone has one reading: a bare setting word displays the setting, a bare name
   the named value, "msg(...)" writes the message, "x = ({a, 1})" assigns a
   truncation and "x = {a, 1}" a pair. */
expression:
    expression_simple { $$ = $1; }
  | paire_accolades { $$ = $1; }
  | paire_parenthese { $$ = $1; }
  ;

expression_simple:
    expression_composee { $$ = $1; }
  | identificateur { $$ = VAL($1); }
  | expression_mot { $$ = $1; }
  ;

/* setting words read as values */
expression_mot:
    "_path" { $$ = gnode0(@$, et_get_Path); }
  | "msg" '(' operande_chaine ',' arguments_format ')' { $$ = gnode(@$, et_msgformat2str, T($3), T($5)); }
@SETTING_READS@
  ;

arguments_crochet:
    expression ',' expression { $$ = tree_liemul_new(@$, $1, $3); }
  | expression ',' '[' arguments_crochet ']' { $$ = tree_liemul_new(@$, $1, $4); }
  | '[' arguments_crochet ']' ',' expression { $$ = tree_liemul_new(@$, $2, $5); }
  | '[' arguments_crochet ']' ',' '[' arguments_crochet ']' { $$ = tree_liemul_new(@$, $2, $6); }
  ;

paire_accolades:
    '{' expression ',' expression '}' { $$ = gnode(@$, et_crochet, T($2), T($4)); }
  ;

paire_parenthese:
    '(' paire_accolades ')' { $$ = $2; }
  ;

entier:
    ENTIER { $$ = tree_entier_new(@$, $1); }
  ;

flottant:
    FLOTTANT { $$ = tree_flottant_new(@$, $1); }
  ;

nom:
    SYMBOLE { $$ = tree_symbole_new(@$, $1); }
  | "macro_optargs" '[' expression_entiere ']' { $$ = tree_optionalargs_new(@$, zlk_strdup("macro_optargs"), $3); }
  ;

identificateur:
    nom { $$ = $1; }
  | nom suite_acces { $$ = tree_extractsymbole_setname_new(@$, $2, $1); }
  ;

suite_acces:
    '[' liste_indice ']' { $$ = tree_extractsymbole_addtab_new(@2, tree_extractsymbole_new(@2), $2); }
  | suite_acces '[' liste_indice ']' { $$ = tree_extractsymbole_addtab_new(@$, $1, $3); }
  | AT SYMBOLE { $$ = tree_extractsymbole_addfield_new(@2, tree_extractsymbole_new(@2), $2); }
  | suite_acces AT SYMBOLE { $$ = tree_extractsymbole_addfield_new(@$, $1, $3); }
  | '[' liste_indice ',' ELLIPSIS ']' {
      $$ = tree_extractsymbole_addtab_new(@2, tree_extractsymbole_new(@2), gnode(@2, et_liste_borne_ellipsis, T($2)));
    }
  | suite_acces '[' liste_indice ',' ELLIPSIS ']' {
      $$ = tree_extractsymbole_addtab_new(@$, $1, gnode(@3, et_liste_borne_ellipsis, T($3)));
    }
  ;

liste_indice:
    borne_indice { $$ = gappend(@$, et_liste_borne, nullptr, $1); }
  | liste_indice ',' borne_indice { $$ = gappend(@$, et_liste_borne, $1, $3); }
  ;

borne_indice:
    expression_optionnelle { $$ = gnode(@1, et_bornetabisole, T($1)); }
  | expression_optionnelle ':' entier_optionnel ':' entier_optionnel {
      $$ = tree_bornetab_new(@$, $1 ? gnode(@1, et_check_entier, T($1)) : nullptr, $3, $5);
    }
  | expression_optionnelle ':' entier_optionnel {
      $$ = tree_bornetab_new(@$, $1 ? gnode(@1, et_check_entier, T($1)) : nullptr, $3, nullptr);
    }
  ;

expression_optionnelle:
    %empty { $$ = nullptr; }
  | expression_optionnelle expression %prec OPERANDE {
      if (!$1) $$ = $2, @$ = @2;
      else $$ = gsecond_expression(parse, $1, $2, @2);
    }
  ;

entier_optionnel:
    %empty { $$ = nullptr; }
  | entier_optionnel expression_entiere {
      if (!$1) $$ = $2, @$ = @2;
      else $$ = gsecond_expression(parse, $1, $2, @2);
    }
  ;

/* scalar conditions */

comparaison:
    expression CONDEQ expression { $$ = tree_condeq_new(@$, $1, $3); }
  | expression CONDNE expression { $$ = tree_condne_new(@$, $1, $3); }
  | expression CONDLE expression { $$ = tree_condle_new(@$, $1, $3); }
  | expression CONDLT expression { $$ = tree_condlt_new(@$, $1, $3); }
  | expression CONDGE expression { $$ = tree_condge_new(@$, $1, $3); }
  | expression CONDGT expression { $$ = tree_condgt_new(@$, $1, $3); }
  | mot_graphe CONDEQ mot_graphe { $$ = tree_condeq_new(@$, $1, $3); }
  | mot_graphe CONDNE mot_graphe { $$ = tree_condne_new(@$, $1, $3); }
  | mot_modenum CONDEQ mot_modenum { $$ = tree_condeq_new(@$, $1, $3); }
  | mot_modenum CONDNE mot_modenum { $$ = tree_condne_new(@$, $1, $3); }
  ;

mot_graphe:
    "_graph" { $$ = gnode0(@$, et_graph2op); }
  | "grace" { $$ = glnode(@$, et_graph2op, GR(1)); }
  | "gnuplot" { $$ = glnode(@$, et_graph2op, GR(0)); }
  ;

mot_modenum:
    "_modenum" { $$ = gnode0(@$, et_get_Modenum); }
  | "NUMRAT" { $$ = tree_int_new(@$, 1); }
  | "NUMRATMP" { $$ = tree_int_new(@$, 2); }
  | "NUMFPMP" { $$ = tree_int_new(@$, 4); }
  | "NUMDBL" { $$ = tree_int_new(@$, 0); }
  | "NUMQUAD" { $$ = tree_int_new(@$, 3); }
  | "NUMDBLINT" { $$ = tree_int_new(@$, 5); }
  | "NUMQUADINT" { $$ = tree_int_new(@$, 6); }
  ;

condition:
    comparaison { $$ = $1; }
  | condition_et { $$ = $1; }
  | condition_ou { $$ = $1; }
  ;

condition_parenthese:
    '(' condition ')' { $$ = $2; }
  ;

condition_ou:
    condition_ou CONDOR condition_parenthese { $$ = tree_condor_new(@$, $1, $3); }
  | condition_parenthese CONDOR condition_parenthese { $$ = tree_condor_new(@$, $1, $3); }
  | comparaison CONDOR comparaison { $$ = tree_condor_new(@$, $1, $3); }
  | comparaison CONDOR condition_parenthese { $$ = tree_condor_new(@$, $1, $3); }
  | condition_parenthese CONDOR comparaison { $$ = tree_condor_new(@$, $1, $3); }
  | condition_ou CONDOR comparaison { $$ = tree_condor_new(@$, $1, $3); }
  | comparaison CONDOR condition_ou { $$ = tree_condor_new(@$, $1, $3); }
  ;

condition_et:
    condition_et CONDAND condition_parenthese { $$ = tree_condand_new(@$, $1, $3); }
  | condition_parenthese CONDAND condition_parenthese { $$ = tree_condand_new(@$, $1, $3); }
  | comparaison CONDAND comparaison { $$ = tree_condand_new(@$, $1, $3); }
  | comparaison CONDAND condition_parenthese { $$ = tree_condand_new(@$, $1, $3); }
  | condition_parenthese CONDAND comparaison { $$ = tree_condand_new(@$, $1, $3); }
  | condition_et CONDAND comparaison { $$ = tree_condand_new(@$, $1, $3); }
  | comparaison CONDAND condition_et { $$ = tree_condand_new(@$, $1, $3); }
  ;

/* element-wise conditions */

condition_vecteur:
    '(' comparaison_vecteur ')' { $$ = $2; }
  ;

condition_vecteur_ou:
    condition_vecteur_ou CONDOR condition_vecteur { $$ = gnode(@$, et_cmpor, T($1), T($3)); }
  | condition_vecteur CONDOR condition_vecteur { $$ = gnode(@$, et_cmpor, T($1), T($3)); }
  ;

condition_vecteur_et:
    condition_vecteur_et CONDAND condition_vecteur { $$ = gnode(@$, et_cmpand, T($1), T($3)); }
  | condition_vecteur CONDAND condition_vecteur { $$ = gnode(@$, et_cmpand, T($1), T($3)); }
  ;

comparaison_vecteur:
    expression CONDEQ expression { $$ = gnode(@$, et_cmpeq_2, T($1), T($3)); }
  | expression CONDNE expression { $$ = gnode(@$, et_cmpne_2, T($1), T($3)); }
  | expression CONDLE expression { $$ = gnode(@$, et_cmple_2, T($1), T($3)); }
  | expression CONDLT expression { $$ = gnode(@$, et_cmplt_2, T($1), T($3)); }
  | expression CONDGE expression { $$ = gnode(@$, et_cmpge_2, T($1), T($3)); }
  | expression CONDGT expression { $$ = gnode(@$, et_cmpgt_2, T($1), T($3)); }
  | condition_vecteur_et { $$ = $1; }
  | condition_vecteur_ou { $$ = $1; }
  ;

methode_interpolation:
    "SPLINE" { $$ = 3; }
  | "LINEAR" { $$ = 1; }
  | "QUADRATIC" { $$ = 2; }
  ;

methode_hermite:
    "HERMITE" { $$ = 4; }
  ;

/* argument and value lists */

arguments_procedure:
    expression {
      $$ = gappend(@$, et_macroarg_vector, nullptr, glnode(@$, et_liste_macro_passage_val_elt, T($1)));
    }
  | '[' identificateur_syntaxe ']' {
      $$ = gappend(@$, et_macroarg_vector, nullptr, glnode(@$, et_liste_macro_passage_adr_elt, T($2)));
    }
  | arguments_procedure ',' expression {
      $$ = gappend(@$, et_macroarg_vector, $1, glnode(@$, et_liste_macro_passage_val_elt, T($3)));
    }
  | arguments_procedure ',' '[' identificateur_syntaxe ']' {
      $$ = gappend(@$, et_macroarg_vector, $1, glnode(@$, et_liste_macro_passage_adr_elt, T($4)));
    }
  | "macro_optargs" {
      $$ = gappend(@$, et_macroarg_vector, nullptr, gnode0(@$, et_liste_macro_passage_val_optargs_elt));
    }
  | arguments_procedure ',' "macro_optargs" {
      $$ = gappend(@$, et_macroarg_vector, $1, gnode0(@$, et_liste_macro_passage_val_optargs_elt));
    }
  ;

arguments_externes:
    expression { $$ = gappend(@$, et_liste_passage, nullptr, glnode(@$, et_lpara_getitem, T($1))); }
  | arguments_externes ',' expression { $$ = gappend(@$, et_liste_passage, $1, glnode(@$, et_lpara_getitem, T($3))); }
  | arguments_externes ',' '(' expression ',' expression ')' {
      treeabs* pair = gappend(@$, et_detidcommon_vector, nullptr, glnode(@$, et_liste_operation_elt, T($4)), glnode(@$, et_liste_operation_elt, T($6)));
      $$ = gappend(@$, et_liste_passage, $1, glnode(@$, et_lpara_getitem, T(gnode(@$, et_tuple_external_passage_elt, T(pair)))));
    }
  ;

liste_valeur:
    expression { $$ = gappend(@$, et_detidcommon_vector, nullptr, glnode(@$, et_liste_operation_elt, T($1))); }
  | liste_valeur ',' expression {
      $$ = gappend(@$, et_detidcommon_vector, $1, glnode(@$, et_liste_operation_elt, T($3)));
    }
  ;

/* "return (x)" returns the expression (x): a returned list has two values at least. */
liste_valeur_plusieurs:
    liste_valeur ',' expression {
      $$ = gappend(@$, et_detidcommon_vector, $1, glnode(@$, et_liste_operation_elt, T($3)));
    }
  ;

liste_reel:
    expression { $$ = gappend(@$, et_liste_tabnum_coef_reel, nullptr, $1); }
  | liste_reel ',' expression { $$ = gappend(@$, et_liste_tabnum_coef_reel, $1, $3); }
  ;

arguments_format:
    operande_coef {
      $$ = gappend(@$, et_macroarg_vector, nullptr, glnode(@$, et_liste_macro_passage_val_elt, T($1)));
    }
  | arguments_format ',' operande_coef {
      $$ = gappend(@$, et_macroarg_vector, $1, glnode(@$, et_liste_macro_passage_val_elt, T($3)));
    }
  ;

liste_point:
    liste_point ',' point { $$ = gappend(@$, et_liste_var_tabnum, $1, $3); }
  | point { $$ = gappend(@$, et_liste_var_tabnum, nullptr, $1); }
  ;

point:
    '(' variable_lue ',' operande_tab_tabnum ')' { $$ = gnode(@$, et_liste_var_tabnum_elt, T($2), T($4)); }
  ;

liste_coef_num:
    element_coef_num { $$ = gappend(@$, et_liste_var_coef, nullptr, $1); }
  | liste_coef_num ',' element_coef_num { $$ = gappend(@$, et_liste_var_coef, $1, $3); }
  ;

element_coef_num:
    '(' variable_lue ',' operande_tabnum_coefnum ')' { $$ = gnode(@$, et_liste_var_coef_elt, T($2), T($4)); }
  ;

liste_coef_ext:
    element_coef_ext { $$ = gappend(@$, et_liste_var_entier, nullptr, $1); }
  | liste_coef_ext ',' element_coef_ext { $$ = gappend(@$, et_liste_var_entier, $1, $3); }
  ;

element_coef_ext:
    '(' variable_lue ',' expression ')' { $$ = gnode(@$, et_liste_var_entier_elt, T($2), T($4)); }
  ;

liste_var_serie:
    element_var_serie { $$ = gappend(@$, et_liste_var_serie, nullptr, $1); }
  | liste_var_serie ',' element_var_serie { $$ = gappend(@$, et_liste_var_serie, $1, $3); }
  ;

element_var_serie:
    '(' variable_lue ',' expression ')' { $$ = gnode(@$, et_liste_var_serie_elt, T($2), T($4)); }
  ;

/* pairs of variables, optionally with a coefficient on each side */
liste_couple:
    couple { $$ = gappend(@$, et_liste_var_conj, nullptr, $1); }
  | liste_couple ',' couple { $$ = gappend(@$, et_liste_var_conj, $1, $3); }
  ;

couple:
    '(' identificateur_syntaxe ',' identificateur_syntaxe ')' {
      $$ = gnode(@$, et_liste_var_conj_sanscoef_elt, T($2), T($4));
    }
  | '(' identificateur_syntaxe ',' expression ',' identificateur_syntaxe ',' expression ')' {
      $$ = gnode(@$, et_liste_var_conj_aveccoef_elt, T($2), T($4), T($6), T($8));
    }
  ;

/* (variable, lowest degree, highest degree) groups */
liste_var_deg:
    element_var_deg { $$ = gappend(@$, et_liste_var_2entier, nullptr, $1); }
  | liste_var_deg ',' element_var_deg { $$ = gappend(@$, et_liste_var_2entier, $1, $3); }
  ;

element_var_deg:
    '(' variable_lue ',' expression_entiere ',' expression_entiere ')' {
      $$ = gnode(@$, et_liste_var_2entier_elt, T($2), T($4), T($6));
    }
  ;

/* checked expressions: the node above the argument says what it must be */

expression_reelle: expression { $$ = gnode(@$, et_check_reel, T($1)); } ;
expression_double: expression { $$ = gnode(@$, et_check_double, T($1)); } ;
expression_entiere: expression %prec OPERANDE { $$ = gnode(@$, et_check_entier, T($1)); } ;
operande_chaine: expression { $$ = gnode(@$, et_operation_chaine, T($1)); } ;
operande_coef: expression { $$ = gnode(@$, et_operation_coef, T($1)); } ;
operande_coefnum: expression { $$ = gnode(@$, et_operation_coefnum, T($1)); } ;
operande_tab: expression { $$ = gnode(@$, et_operation_tab, T($1)); } ;
operande_tab_tabnum: expression { $$ = gnode(@$, et_operation_tab_tabnum, T($1)); } ;
operande_tab_or_tabnum: expression { $$ = gnode(@$, et_operation_tab_or_tabnum, T($1)); } ;
operande_tabnum_coefnum: expression %prec OPERANDE { $$ = gnode(@$, et_operation_tabnum_coefnum, T($1)); } ;
operande_tabnum_coef_reel: expression { $$ = gnode(@$, et_operation_tabnum_coef_reel, T($1)); } ;
operande_tabnum: expression { $$ = gnode(@$, et_operation_tabnum, T($1)); } ;
operande_tabnum_reel: expression { $$ = gnode(@$, et_operation_tabnum_reel, T($1)); } ;
operande_tabnum_compl: expression { $$ = gnode(@$, et_operation_tabnum_compl, T($1)); } ;
/* read in place by a command that only reads it */
operande_tabnum_reel_lu: expression { $$ = gnode(@$, et_operation_tabnum_reel_nd, T($1)); } ;
operande_tabnum_compl_lu: expression { $$ = gnode(@$, et_operation_tabnum_compl_nd, T($1)); } ;

reference_identificateur: identificateur { $$ = ID($1); } ;
destination: identificateur { $$ = ADR($1); } ;
nom_procedure: SYMBOLE { $$ = gnode(@$, et_check_macro_existant, S($1)); } ;
variable_lue: identificateur { $$ = gnode(@$, et_check_variable_or_tabvar, T(ROADR($1))); } ;
variable_seule: identificateur { $$ = gnode(@$, et_var, T(ROADR($1))); } ;
tableau_existant: identificateur { $$ = gnode(@$, et_check_tab_tabnum_existant, T(ADR($1))); } ;
tableau_reel: identificateur_syntaxe { $$ = gnode(@$, et_check_tabnum_reel, T($1)); } ;
tabvar_existant: identificateur { $$ = gnode(@$, et_check_tabvar_existant, T(ADR($1))); } ;
identificateur_connu: identificateur { $$ = gnode(@$, et_check_id_existant, T(ID($1))); } ;
identificateur_syntaxe: identificateur { $$ = gnode(@$, et_check_id_syntaxe, T(ADR($1))); } ;

nom_simple:
    nom { $$ = gnode(@$, et_check_id_not_elttab, T(ADR($1))); }
  | nom AT SYMBOLE {
      treeabs* access = tree_extractsymbole_addfield_new(@3, tree_extractsymbole_new(@3), $3);
      $$ = tree_extractsymbole_id_new(tree_extractsymbole_setname_new(@$, access, $1));
    }
  ;


/* ======================================================== declarations */

liste_declaration_tableau:
    declaration_tableau { $$ = gappend(@$, et_list_declare_tabnum, nullptr, $1); }
  | liste_declaration_tableau ',' declaration_tableau { $$ = gappend(@$, et_list_declare_tabnum, $1, $3); }
  ;

declaration_tableau:
    nom_simple '[' liste_dimension ']' { $$ = gappend(@$, et_list_declare_tab_elt, nullptr, $1, $3); }
  ;

liste_declaration_vecteur:
    declaration_vecteur { $$ = gappend(@$, et_list_declare_tabnum, nullptr, $1); }
  | liste_declaration_vecteur ',' declaration_vecteur { $$ = gappend(@$, et_list_declare_tabnum, $1, $3); }
  ;

declaration_vecteur:
    nom_simple '[' liste_dimension ']' { $$ = gappend(@$, et_list_declare_tab_elt, nullptr, $1, $3); }
  | nom_simple '(' '[' liste_dimension ']' ')' { $$ = gnode(@$, et_list_declare_tab_elt, T($1), TN, T($4)); }
  | nom_simple '[' liste_dimension ']' '(' '[' liste_dimension ']' ')' {
      $$ = gnode(@$, et_list_declare_tab_elt, T($1), T($3), T($7));
    }
  | nom_simple { $$ = gappend(@$, et_list_declare_tab_elt, nullptr, $1); }
  ;

liste_dimension:
    dimension { $$ = gappend(@$, et_liste_dimension_tab, nullptr, $1); }
  | liste_dimension ',' dimension { $$ = gappend(@$, et_liste_dimension_tab, $1, $3); }
  ;

dimension:
    expression_entiere ':' expression_entiere { $$ = gnode(@$, et_dimension_tab, T($1), T($3), TN); }
  | expression_entiere ':' expression_entiere ':' expression_entiere {
      $$ = gnode(@$, et_dimension_tab, T($1), T($3), T($5));
    }
  ;

liste_identificateur:
    liste_identificateur ',' element_delete { $$ = gappend(@$, et_liste_arbre_id, $1, $3); }
  | element_delete { $$ = gappend(@$, et_liste_arbre_id, nullptr, $1); }
  ;

/* An array element is a plain reference: the list refuses it with a warning and
   the other names are still deleted. */
element_delete:
    nom_simple { $$ = $1; }
  | nom '[' liste_indice ']' {
      $$ = ADR(tree_extractsymbole_setname_new(@$, tree_extractsymbole_addtab_new(@2, tree_extractsymbole_new(@2), $3), $1));
    }
  ;

declaration_struct:
    "struct" SYMBOLE '{' liste_champs '}' { $$ = tree_oop_declare_struct_setname_new(@$, $4, $2); }
  | "struct" NOMTYPE '{' liste_champs '}' { $$ = tree_oop_declare_struct_setname_new(@$, $4, $2); }
  ;

liste_champs:
    champs { $$ = tree_oop_declare_struct_addfields_new(@$, tree_oop_declare_struct_new(@1), $1); }
  | liste_champs champs { $$ = tree_oop_declare_struct_addfields_new(@$, $1, $2); }
  ;

champs:
    liste_nom fin_champs { $$ = tree_oop_declare_fields_new(@1, $1, 0, false); }
  | "private" liste_nom fin_champs { $$ = tree_oop_declare_fields_new(@$, $2, 0, true); }
  ;

fin_champs:
    '$'
  | ';'
  ;

liste_nom:
    liste_nom ',' SYMBOLE { $$ = gappend(@$, et_liste_parametre, $1, gnode(@3, et_texte, S($3))); }
  | SYMBOLE { $$ = gappend(@$, et_liste_parametre, nullptr, gnode(@1, et_texte, S($1))); }
  ;

/* constructors on the right of "=" */

valeur_tableau:
    specification_troncature { $$ = $1; }
  | expression_reelle ',' expression_reelle ',' expression_reelle {
      $$ = gnode(@$, et_initvnumR, T($1), T($3), T($5), S(nullptr));
    }
  | expression_reelle ',' expression_reelle { $$ = gnode(@$, et_initvnumR, T($1), T($3), TN, S(nullptr)); }
  | NOMTYPE '(' expression_reelle ',' expression_reelle ',' expression_reelle ')' {
      $$ = gnode(@$, et_initvnumR, T($3), T($5), T($7), S($1));
    }
  | NOMTYPE '(' expression_reelle ',' expression_reelle ')' {
      $$ = gnode(@$, et_initvnumR, T($3), T($5), TN, S($1));
    }
  | '[' lignes_tableau ']' { $$ = glist_inorder($2); }
  | "dim" '[' lignes_tableau ']' { $$ = glist_inorder($3); }
  | "dimvar" '[' lignes_tableau ']' { $$ = gnode(@$, et_createsetfromdim, SC("dimvar"), T(glist_inorder($3))); }
  | NOMTYPE '[' lignes_tableau ']' { $$ = gnode(@$, et_createsetfromdim, S($1), T(glist_inorder($3))); }
  | NOMTYPE '(' expression ')' { $$ = gnode(@$, et_convert, S($1), T($3)); }
  | "integnum" '(' expression_double ',' expression_double ',' expression_double ',' expression_double ','
      expression_double ',' expression_double ',' liste_equation ')' {
      $$ = gnode(@$, et_integnum, T($3), T($5), T($7), T($9), T($11), T($13), TN, T($15));
    }
  | "integnum" '(' expression_double ',' expression_double ',' expression_double ',' expression_double ','
      expression_double ',' expression_double ',' nom_procedure ',' operande_tabnum ')' {
      $$ = gnode(@$, et_integnum_macro, T($3), T($5), T($7), T($9), T($11), T($13), TN, T($15), T($17));
    }
  | "integnumfcn" '(' expression_double ',' expression_double ',' expression_double ',' expression_double ','
      expression_double ',' expression_double ',' fichier ',' liste_equation_externe ')' {
      $$ = gnode(@$, et_integnum_dll, T($3), T($5), T($7), T($9), T($11), T($13), TN, T($15), T($17));
    }
  ;

/* The rows of a literal and the items of a row may be many: they grow at the
   head, one step each, and are put in order once complete. */

lignes_vnumR:
    lignes_vnumR ':' ligne_vnumR { $$ = gprepend(@$, et_settabvnumline, $1, glist_inorder($3)); }
  | ligne_vnumR { $$ = gprepend(@$, et_settabvnumline, nullptr, glist_inorder($1)); }
  ;

ligne_vnumR:
    element_vnumR { $$ = gprepend(@$, et_settabvnumcol, nullptr, $1); }
  | ligne_vnumR ',' element_vnumR { $$ = gprepend(@$, et_settabvnumcol, $1, $3); }
  ;

element_vnumR: expression { $$ = gnode(@$, et_modenum_gettabnumreel_2, T($1)); } ;

lignes_vnumC:
    lignes_vnumC ':' ligne_vnumC { $$ = gprepend(@$, et_settabvnumline_2, $1, glist_inorder($3)); }
  | ligne_vnumC { $$ = gprepend(@$, et_settabvnumline_2, nullptr, glist_inorder($1)); }
  ;

ligne_vnumC:
    element_vnumC { $$ = gprepend(@$, et_settabvnumcol_2, nullptr, $1); }
  | ligne_vnumC ',' element_vnumC { $$ = gprepend(@$, et_settabvnumcol_2, $1, $3); }
  ;

element_vnumC: expression { $$ = gnode(@$, et_modenum_gettabnumcompl_2, T($1)); } ;

lignes_tableau:
    lignes_tableau ':' ligne_tableau { $$ = gprepend(@$, et_settabvnumline_3, $1, glist_inorder($3)); }
  | ligne_tableau { $$ = gprepend(@$, et_settabvnumline_3, nullptr, glist_inorder($1)); }
  ;

ligne_tableau:
    element_tableau { $$ = gprepend(@$, et_settabvnumcol_3, nullptr, $1); }
  | ligne_tableau ',' element_tableau { $$ = gprepend(@$, et_settabvnumcol_3, $1, $3); }
  ;

element_tableau: expression { $$ = tree_settabserdata_new(@$, $1); } ;

specification_troncature: '(' contenu_troncature ')' { $$ = $2; } ;

contenu_troncature: liste_troncature { $$ = $1; } ;

liste_troncature:
    element_troncature { $$ = $1; }
  | liste_troncature ',' element_troncature {
      if ($1 && $1->kind == et_liste_tronc_cree) $$ = gappend(@$, et_liste_tronc_cree, $1, $3);
      else $$ = gappend(@$, et_liste_tronc_cree, nullptr, $1, $3);
    }
  | troncature_existante ',' liste_troncature { $$ = gappend(@$, et_liste_tronc_cree, nullptr, $1, $3); }
  | liste_troncature ',' troncature_existante {
      if ($1 && $1->kind == et_liste_tronc_cree) $$ = gappend(@$, et_liste_tronc_cree, $1, $3);
      else $$ = gappend(@$, et_liste_tronc_cree, nullptr, $1, $3);
    }
  | troncature_existante ',' troncature_existante { $$ = gappend(@$, et_liste_tronc_cree, nullptr, $1, $3); }
  ;

element_troncature:
    '{' '(' liste_variable_plusieurs ')' ',' expression_entiere '}' { $$ = gnode(@$, et_tronclistvar, T($3), T($6)); }
  | paire_accolades { $$ = gtroncvar($1); }
  /* the eps variable of sereps */
  | '{' "sereps" ',' expression_entiere '}' { $$ = gnode(@$, et_troncvamp, T($4)); }
  ;

troncature_existante: identificateur_syntaxe { $$ = gnode(@$, et_check_tronc_existant, T($1)); } ;

liste_variable:
    identificateur_syntaxe {
      $$ = gappend(@$, et_liste_var_couple, nullptr, gnode(@1, et_liste_var_couple_elt, T($1)));
    }
  | liste_variable ',' identificateur_syntaxe {
      $$ = gappend(@$, et_liste_var_couple, $1, gnode(@3, et_liste_var_couple_elt, T($3)));
    }
  ;

/* "{(x), n}" is the pair of the expressions (x) and n: a list of variables in a
   truncation has two names at least. */
liste_variable_plusieurs:
    liste_variable ',' identificateur_syntaxe {
      $$ = gappend(@$, et_liste_var_couple, $1, gnode(@3, et_liste_var_couple_elt, T($3)));
    }
  ;

/* An integer given to "_mode": a bare name is the mode's name. */
entier_mode:
    expression_composee { $$ = gnode(@$, et_check_entier, T($1)); }
  | expression_mot { $$ = gnode(@$, et_check_entier, T($1)); }
  | paire_accolades { $$ = gnode(@$, et_check_entier, T($1)); }
  | paire_parenthese { $$ = gnode(@$, et_check_entier, T($1)); }
  | nom suite_acces { $$ = gnode(@$, et_check_entier, T(VAL(tree_extractsymbole_setname_new(@$, $2, $1)))); }
  | "macro_optargs" '[' expression_entiere ']' {
      $$ = gnode(@$, et_check_entier, T(VAL(tree_optionalargs_new(@$, zlk_strdup("macro_optargs"), $3))));
    }
  ;

creation_variable:
    variable_lue { $$ = $1; }
  | "crevar" '(' expression ',' liste_entier ')' { $$ = gnode(@$, et_crevarlist, T($3), T($5)); }
  | "crevar" '(' expression ')' { $$ = glnode(@$, et_crevar, T($3)); }
  ;

liste_entier:
    expression_entiere { $$ = gappend(@$, et_liste_entier, nullptr, gnode(@$, et_liste_entier_elt, T($1))); }
  | liste_entier ',' expression_entiere {
      $$ = gappend(@$, et_liste_entier, $1, gnode(@$, et_liste_entier_elt, T($3)));
    }
  ;

/* ======================================================== numerical, file and plot commands */

commande_calcul:
    "fft" '(' operande_tabnum_reel_lu ',' operande_tabnum_reel_lu ',' identificateur_syntaxe ',' identificateur_syntaxe ','
      expression_reelle ',' expression_reelle ',' expression_reelle ',' expression_entiere ')' {
      $$ = gnode(@$, et_fft, T($3), T($5), T($7), T($9), T($11), T($13), T($15), T($17));
    }
  | "ifft" '(' operande_tabnum_compl_lu ',' identificateur_syntaxe ',' identificateur_syntaxe ','
      expression_reelle ',' expression_reelle ')' {
      $$ = gnode(@$, et_ifft, T($3), T($5), T($7), T($9), T($11));
    }
  | "naftab2" '(' naf_args ')' { $$ = gnaf(@$, et_naftab2, $3); }
  | "naftab" '(' naf_args ')' { $$ = gnaf(@$, et_naftab, $3); }
  | "naftab2" '(' naf_args ',' tableau_reel ',' tableau_reel ')' { $$ = gnaf(@$, et_naftab2res, $3, $5, $7); }
  | "naftab" '(' naf_args ',' tableau_reel ',' tableau_reel ')' { $$ = gnaf(@$, et_naftabres, $3, $5, $7); }
  | "naftab" '(' naf_args ',' tableau_reel ',' tableau_reel ',' liste_fenetre ')' {
      $$ = gnaf(@$, et_naftabresfen, $3, $5, $7, $9);
    }
  | "naftab2" '(' naf_args ',' tableau_reel ',' tableau_reel ',' liste_fenetre ')' {
      $$ = gnaf(@$, et_naftab2resfen, $3, $5, $7, $9);
    }
  | "naftab" '(' naf_args ',' liste_fenetre ')' { $$ = gnaf(@$, et_naftabfen, $3, $5); }
  | "naftab2" '(' naf_args ',' liste_fenetre ')' { $$ = gnaf(@$, et_naftab2fen, $3, $5); }
  | "naf" '(' expression_entiere ',' fichier ',' fichier ',' expression_double ',' expression_double ','
      expression_entiere ',' expression_entiere ',' expression_entiere ')' {
      $$ = gnode(@$, et_naf, T($3), T($5), T($7), T($9), T($11), T($13), T($15), T($17));
    }
  | "iternum" '(' expression_entiere ',' expression_entiere ',' fichier ',' liste_equation ')' {
      $$ = gnode(@$, et_iternum, T($3), T($5), T($7), T($9));
    }
  | "integnum" '(' expression_double ',' expression_double ',' expression_double ',' expression_double ','
      expression_double ',' expression_double ',' fichier ',' liste_equation ')' {
      $$ = gnode(@$, et_integnum, T($3), T($5), T($7), T($9), T($11), T($13), T($15), T($17));
    }
  | "integnum" '(' expression_double ',' expression_double ',' expression_double ',' expression_double ','
      expression_double ',' expression_double ',' fichier ',' nom_procedure ',' operande_tabnum ')' {
      $$ = gnode(@$, et_integnum_macro, T($3), T($5), T($7), T($9), T($11), T($13), T($15), T($17), T($19));
    }
  | "integnumfcn" '(' expression_double ',' expression_double ',' expression_double ',' expression_double ','
      expression_double ',' expression_double ',' fichier ',' fichier ',' liste_equation_externe ')' {
      $$ = gnode(@$, et_integnum_dll, T($3), T($5), T($7), T($9), T($11), T($13), T($15), T($17), T($19));
    }
  | "integnumfcn" '(' expression_double ',' expression_double ',' expression_double ',' expression_double ','
      expression_double ',' expression_double ',' fichier ',' fichier ',' liste_equation_externe ','
      "evalnum" ',' "REAL" ',' operande_tab_tabnum ',' expression_double ',' expression_double ','
      operande_tab_tabnum ',' expression_double ',' expression_double ')' {
      $$ = gnode(@$, et_integnum_dll_tabdata, T($3), T($5), T($7), T($9), T($11), T($13), T($15), T($17), T($19),
                                              T($25), T($27), T($29), T($31), T($33), T($35));
    }
  | "freqa" '(' operande_tabnum_reel ',' operande_tabnum_reel ',' identificateur_syntaxe ','
      identificateur_syntaxe ',' expression_entiere ',' expression_double ',' identificateur_syntaxe ')' {
      $$ = gnode(@$, et_freqa, T($3), T($5), T($7), T($9), T($11), T($13), T($15));
    }
  | "freqareson" '(' expression_double ',' operande_tabnum_reel ',' identificateur_syntaxe ','
      expression_entiere ',' expression_double ',' identificateur_syntaxe ')' {
      $$ = gnode(@$, et_freqareson, T($3), T($5), T($7), T($9), T($11), T($13));
    }
  | "plotf" '(' fichier ',' expression_entiere ',' expression_entiere ')' {
      $$ = gnode(@$, et_plotf, T($3), T($5), T($7));
    }
  | "plotf" '(' fichier ',' expression_entiere ',' expression_entiere ',' expression_entiere ')' {
      $$ = gnode(@$, et_plotf2, T($3), T($5), T($7), T($9));
    }
  | "plot" '(' liste_courbe ')' { $$ = gnode(@$, et_plot, TN, T($3)); }
  | "plot" '(' expression ',' liste_courbe ')' { $$ = gnode(@$, et_plot, T($3), T($5)); }
  | "plot" '(' arguments_trace ')' { $$ = gnode(@$, et_plot, TN, T($3)); }
  | "replot" '(' liste_courbe ')' { $$ = gnode(@$, et_plot_2, TN, T($3)); }
  | "replot" '(' expression ',' liste_courbe ')' { $$ = gnode(@$, et_plot_2, T($3), T($5)); }
  | "replot" '(' arguments_trace ')' { $$ = gnode(@$, et_plot_2, TN, T($3)); }
  | "replot" { $$ = gnode0(@$, et_plot_replot); }
  | "plotps" fichier { $$ = gnode(@$, et_plotps, T($2)); }
  | "plotps_end" { $$ = gnode0(@$, et_plotps_end); }
  | "plotreset" { $$ = gnode0(@$, et_plot_new); }
  | "writes" '(' prefixe_bornes expression ',' liste_ecriture ')' { $$ = gnode(@$, et_writes, T($3), T($4), T($6)); }
  | "writes" '(' prefixe_bornes expression ')' { $$ = gnode(@$, et_writes, T($3), TN, T(gecriture_seule(@4, $4))); }
  | "write" '(' fichier ',' prefixe_bornes expression ',' liste_ecriture ')' {
      $$ = gnode(@$, et_write, T($3), T($5), T($6), T($8));
    }
  | "write" '(' fichier ',' prefixe_bornes expression ')' {
      $$ = gnode(@$, et_write, T($3), T($5), TN, T(gecriture_seule(@6, $6)));
    }
  | "read" '(' fichier ',' prefixe_bornes liste_lecture ')' { $$ = gnode(@$, et_readnum, T($3), T($5), T($6)); }
  | "readappend" '(' fichier ',' prefixe_bornes liste_lecture ')' {
      $$ = gnode(@$, et_readnum_2, T($3), T($5), T($6));
    }
  | "readbin" '(' fichier ',' prefixe_bornes operande_chaine ',' liste_lecture_bin ')' {
      $$ = gnode(@$, et_readbin, T($3), T($5), T($6), T($8));
    }
  | "writebin" '(' fichier ',' prefixe_bornes operande_chaine ',' liste_ecriture ')' {
      $$ = gnode(@$, et_writebin, T($3), T($5), T($6), T($8));
    }
  | "file_close" '(' reference_identificateur ')' { $$ = gnode(@$, et_file_close, T($3)); }
  | "file_write" '(' reference_identificateur ',' prefixe_bornes expression ',' liste_ecriture ')' {
      $$ = gnode(@$, et_file_write, T($3), T($5), T($6), T($8));
    }
  | "file_write" '(' reference_identificateur ',' prefixe_bornes expression ')' {
      $$ = gnode(@$, et_file_write, T($3), T($5), TN, T(gecriture_seule(@6, $6)));
    }
  | "file_read" '(' reference_identificateur ',' prefixe_bornes liste_lecture ')' {
      $$ = gnode(@$, et_file_read, T($3), T($5), T($6));
    }
  | "file_readappend" '(' reference_identificateur ',' prefixe_bornes liste_lecture ')' {
      $$ = gnode(@$, et_file_read_2, T($3), T($5), T($6));
    }
  | "file_writemsg" '(' reference_identificateur ',' operande_chaine ')' {
      $$ = gnode(@$, et_file_msgformat, T($3), T($5), TN);
    }
  | "file_writemsg" '(' reference_identificateur ',' operande_chaine ',' arguments_format ')' {
      $$ = gnode(@$, et_file_msgformat, T($3), T($5), T($7));
    }
  | "sort" '(' operande_tabnum_reel ',' liste_tri ')' { $$ = gnode(@$, et_sort, T($3), T($5)); }
  | "sort" '(' tableau_existant ')' { $$ = gnode(@$, et_sort1, T($3)); }
  | "eigenvectors" '(' expression ',' identificateur_syntaxe ',' identificateur_syntaxe ')' {
      $$ = gnode(@$, et_eigenvectors, T($3), T($5), T($7));
    }
  | "eigenvectors" '(' expression ',' identificateur_syntaxe ')' {
      $$ = gnode(@$, et_eigenvectors, T($3), T($5), TN);
    }
  | "scscp_close" '(' reference_identificateur ')' { $$ = gnode(@$, et_scscp_close, T($3)); }
  | "scscp_delete" '(' expression ')' { $$ = gnode(@$, et_scscp_delete, T($3)); }
  ;

/* the eight arguments shared by every naftab and naftab2 form */
naf_args:
    operande_tabnum_reel ',' operande_tabnum_reel ',' identificateur_syntaxe ',' tableau_reel ','
      expression_entiere ',' expression_double ',' expression_double ',' expression_entiere {
      $$ = gappend(@$, et_lpara_int, nullptr, $1, $3, $5, $7, $9, $11, $13, $15);
    }
  ;

liste_courbe:
    '(' courbe ')' { $$ = gappend(@$, et_plotxyz_vector, nullptr, $2); }
  | liste_courbe ',' '(' courbe ')' { $$ = gappend(@$, et_plotxyz_vector, $1, $4); }
  ;

courbe:
    expression ',' expression { $$ = gnode(@$, et_liste_plot_elt, T($1), T($3), TN, TN); }
  | expression ',' expression ',' expression { $$ = gnode(@$, et_liste_plot_elt, T($1), T($3), T($5), TN); }
  | expression ',' expression ',' expression ',' expression {
      $$ = gnode(@$, et_liste_plot_elt, T($1), T($3), T($5), T($7));
    }
  ;

arguments_trace:
    expression ',' expression { $$ = gnode(@$, et_plot_elt, T($1), T($3), TN, TN, TN); }
  | expression ',' expression ',' expression { $$ = gnode(@$, et_plot_elt, T($1), T($3), T($5), TN, TN); }
  | expression ',' expression ',' expression ',' expression {
      $$ = gnode(@$, et_plot_elt, T($1), T($3), T($5), T($7), TN);
    }
  | expression ',' expression ',' expression ',' expression ',' expression {
      $$ = gnode(@$, et_plot_elt, T($1), T($3), T($5), T($7), T($9));
    }
  ;

prefixe_bornes:
    %empty { $$ = nullptr; }
  | '[' borne_indice ']' ',' { $$ = gnode(@$, et_file_action_borne, T($2)); }
  ;

liste_ecriture:
    expression { $$ = gecriture_seule(@$, $1); }
  | liste_ecriture ',' expression { $$ = gappend(@$, et_list_filenum_write_tabnum_new, $1, $3); }
  ;

liste_lecture:
    element_lecture { $$ = gappend(@$, et_list_filenum_read_tabnum_new, nullptr, $1); }
  | liste_lecture ',' element_lecture { $$ = gappend(@$, et_list_filenum_read_tabnum_new, $1, $3); }
  ;

element_lecture:
    identificateur { $$ = gappend(@$, et_list_filenum_read_tabnum_elt_new, nullptr, ADR($1)); }
  | '(' identificateur ',' expression_entiere ',' expression_entiere ')' {
      $$ = gappend(@$, et_list_filenum_read_tabnum_elt_new, nullptr, ADR($2), $4, $6);
    }
  | '(' identificateur ',' expression_entiere ')' {
      $$ = gappend(@$, et_list_filenum_read_tabnum_elt_new, nullptr, ADR($2), $4);
    }
  ;

liste_lecture_bin:
    element_lecture_bin { $$ = gappend(@$, et_list_filenum_read_tabnum_new, nullptr, $1); }
  | liste_lecture_bin ',' element_lecture_bin { $$ = gappend(@$, et_list_filenum_read_tabnum_new, $1, $3); }
  ;

element_lecture_bin:
    tableau_existant { $$ = gappend(@$, et_list_filenum_read_tabnum_elt_new, nullptr, $1); }
  | '(' tableau_existant ',' expression_entiere ',' expression_entiere ')' {
      $$ = gappend(@$, et_list_filenum_read_tabnum_elt_new, nullptr, $2, $4, $6);
    }
  | '(' tableau_existant ',' expression_entiere ')' {
      $$ = gappend(@$, et_list_filenum_read_tabnum_elt_new, nullptr, $2, $4);
    }
  ;

liste_tri:
    element_tri { $$ = gappend(@$, et_list_sort_tabnum, nullptr, $1); }
  | liste_tri ',' element_tri { $$ = gappend(@$, et_list_sort_tabnum, $1, $3); }
  ;

element_tri: tableau_existant { $$ = $1; } ;

fichier_io:
    expression { $$ = gnode(@$, et_file_io, T($1)); }
  | NOMFICHIER { $$ = gnode(@$, et_file_name, S($1)); }
  ;

fichier:
    expression { $$ = gnode(@$, et_file_name, T($1)); }
  | NOMFICHIER { $$ = gnode(@$, et_file_name, S($1)); }
  ;

fichier_sans_chemin:
    expression { $$ = gnode(@$, et_file_name_nopath, T($1)); }
  | NOMFICHIER { $$ = gnode(@$, et_file_name_nopath, S($1)); }
  ;

liste_fenetre:
    '(' fenetre ')' { $$ = gappend(@$, et_liste_fenetre_naf, nullptr, $2); }
  | liste_fenetre ',' '(' fenetre ')' { $$ = gappend(@$, et_liste_fenetre_naf, $1, $4); }
  ;

fenetre:
    expression_double ',' expression_double ',' expression_entiere {
      $$ = gnode(@$, et_liste_fenetre_naf_elt, T($1), T($3), T($5));
    }
  ;

type_ou_equation:
    "REAL" { $$ = gnode(@$, et_liste_equ_type, B(1)); }
  | "COMPLEX" { $$ = gnode(@$, et_liste_equ_type, B(0)); }
  | equation { $$ = $1; }
  ;

liste_equation:
    type_ou_equation { $$ = gappend(@$, et_liste_equ, nullptr, $1); }
  | liste_equation ',' type_ou_equation { $$ = gappend(@$, et_liste_equ, $1, $3); }
  ;

equation:
    '(' variable_lue ',' expression ',' expression ')' { $$ = gnode(@$, et_liste_equ_elt, T($2), T($4), T($6)); }
  ;

liste_equation_externe:
    type_ou_equation_externe { $$ = gappend(@$, et_liste_equ_2, nullptr, $1); }
  | liste_equation_externe ',' type_ou_equation_externe { $$ = gappend(@$, et_liste_equ_2, $1, $3); }
  ;

type_ou_equation_externe:
    "REAL" { $$ = gnode(@$, et_liste_equ_type, B(1)); }
  | "COMPLEX" { $$ = gnode(@$, et_liste_equ_type, B(0)); }
  | equation_externe { $$ = $1; }
  ;

equation_externe:
    '(' variable_lue ',' expression ')' { $$ = gnode(@$, et_liste_equ_dll_elt, T($2), T($4)); }
  ;

%%

// The parser proper; after a failed parse the saved comments of the blocks left open
// are released, as nothing will close them.
int treebisonparse(sttreeparse* parse) {
  int r = tgramparse(parse);
  if (r != 0) {
    while (parse->savedcomments) {
      if (parse->savedcomments->item) tree_delete(parse->savedcomments->item->u.tree);
      parse->savedcomments = lpara_removefirst(parse->savedcomments);
    }
  }
  return r;
}
