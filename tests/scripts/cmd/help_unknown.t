// Help on a word that names no procedure, library or type opens nothing.
? nosuch;
"after";
