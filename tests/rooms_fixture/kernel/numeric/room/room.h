// The room's one header.
#pragma once
