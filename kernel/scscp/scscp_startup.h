// Start-up, reset and exit entries of SCSCP and OpenMath.
#pragma once

class t_cctx;

void remoteobject_vtable_init();
void scscpallowedhead_vtable_init();
void openmathobj_vtable_init();
void idscscpclient_vtable_init();
void zlk_scscpregisterOpenMathCD();
// Serves SCSCP clients on the port of the loopback address until a client
// stops the server.
extern "C" void zlk_scscp_runserver(t_cctx* cctx, int port);

// Registers the cells, hooks, printers and commands of SCSCP and OpenMath;
// called once by the kernel's start-up, before any table is built.
void scscp_startup();
// Each file's own registrations, called by scscp_startup.
void scscp_allowed_cd_register();
