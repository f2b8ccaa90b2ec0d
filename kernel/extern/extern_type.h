// The registry of types declared from outside the interpreter's own: here the
// structure types that scripts declare.
#pragma once

class t_idclass_type;

// Registers the type (taken over); a type of the same name stops being found.
void zlk_extern_type_declarestruct(t_idclass_type* type);
// The structure type of that name, or of that type flag; null when there is none.
t_idclass_type* zlk_extern_type_find_idclass(const char* name);
t_idclass_type* zlk_extern_type_find_idclass(short flag);
