// help opens the installation's index of the words of the language with the
// desktop's opener (a stand-in here), at the word's anchor when one is given.
help;
?;
help subst;
? cos;
? _modenum;
