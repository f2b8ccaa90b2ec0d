// A header of the folder above the room.
#pragma once
