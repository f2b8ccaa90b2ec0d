// a header of the program itself
#pragma once
