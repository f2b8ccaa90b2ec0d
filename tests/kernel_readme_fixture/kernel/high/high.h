/*
 * Declares one function, as text the fixture page's claims are searched in.
 */
#pragma once
void high_set();
