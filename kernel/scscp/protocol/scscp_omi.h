// OpenMath on an SCSCP stream: the writers every kind of value writes itself
// through, and the node tree and cursor readers every reader walks.
#pragma once
#include "scscp/protocol/scscp_io.h"
#include "scscp/protocol/scscp_omnode.h"
#include "scscp/protocol/scscp_read.h"
#include "scscp/protocol/scscp_status.h"
#include "scscp/protocol/scscp_stream.h"
