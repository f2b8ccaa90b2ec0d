// English cannot be chosen: the statement fails, French stays
_language = en;
_language;
1/0;
_language = fr;
_language;
