// Beside its includer: the same folder.
#pragma once
