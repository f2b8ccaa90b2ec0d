// A header of the algebra's own folder, beside the rooms.
#pragma once
