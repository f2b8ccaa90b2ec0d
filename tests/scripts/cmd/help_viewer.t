// A display, but the output is a file, where a browser shows nobody the page:
// the help is printed and the opener (a stand-in that would say what it was
// given) is not run. At a terminal it is (tests/help/help_test.py terminal).
help subst;
? _modenum;
