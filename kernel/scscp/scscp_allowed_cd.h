// The set of OpenMath content dictionaries and symbols disabled for SCSCP
// clients. Empty until the SCSCP layer brings its records.
#pragma once

class t_scscp_allowed_cd {};
