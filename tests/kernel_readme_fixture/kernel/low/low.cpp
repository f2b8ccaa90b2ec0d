// low_hook is named here only, in a comment.
void low_init() {}
