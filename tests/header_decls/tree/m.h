#pragma once
// A declaration made by a macro belongs to the header that uses the macro.
#define DECLARE_MADE(n) int n##_made(char);
