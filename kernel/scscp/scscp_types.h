// Handles of the SCSCP/OpenMath layer as the object model sees them.
#pragma once

struct SCSCP_stFileclient;
struct SCSCP_omnode_t;
