// quit with a status, written after the word, from a pipe.
"before";
quit 3;
"after";
