// The script forms of numerical vectors, bound at start-up.
#pragma once

class t_vecnum;
struct list_tabnum;

// Reorders every listed vector by the ascending order of the key's values:
// error 152, and nothing reordered, when a listed vector's length differs from
// the key's. A temporary key is freed. False after an error.
bool sort_list_tabnum(t_vecnum* key, bool keytemporary, list_tabnum* list);

void vecnum_cmd_bind();
