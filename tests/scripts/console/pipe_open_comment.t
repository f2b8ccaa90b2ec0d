// Piped input that ends inside a comment is an error: what the comment swallowed
// never ran.
a = 1;
/* not closed
b = 2;
