// A header of the room's inside.
#pragma once
