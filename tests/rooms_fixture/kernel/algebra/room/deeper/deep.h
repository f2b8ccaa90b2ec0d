// A header one folder further inside the room.
#pragma once
