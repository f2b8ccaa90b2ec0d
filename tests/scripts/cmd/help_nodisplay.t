// No display: no browser can show the page, so the help is printed, without
// the opener's complaint: the words for "help;", the word's call forms,
// arguments, what it gives and an example for "? cos;".
help;
? cos;
