// An opener that cannot show the page (no display): an error says so and names
// the page.
help;
? cos;
