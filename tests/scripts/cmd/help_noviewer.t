// No opener to run, or one that cannot show the page (no display): an error
// says so and names the page.
help;
help subst;
"the session goes on";
