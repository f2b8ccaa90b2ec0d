// Help on a word that names no word, procedure, library or type opens
// nothing and says so, asked by ? or by help.
? nosuch;
help nosuchword;
"after";
