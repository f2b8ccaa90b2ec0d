/*
 * Loads libxml2 at run time and hands out its functions as a table of pointers. The first
 * successful zlk_xmllib call fills the shared g_xml through zlk_xmllib_load; the loaded query and
 * the exit step look at g_xml without starting a load.
 */
#include "scscp/xmllib.h"
#include <dlfcn.h>
#include <string>
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {
t_zlk_lazylib<t_xmllib> g_xml;
}  // namespace

bool zlk_xmllib_load(const char* file, t_xmllib& lib) {
  // RTLD_NOW makes unresolved symbols fail here, where the error can be reported, rather than at a
  // later call; RTLD_LOCAL keeps the library's symbols out of the lookup of libraries loaded
  // afterwards.
  void* h = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  std::string why = h ? "" : zlk_lazylib_loadertext();
  // The chain stops at the first entry point that fails, so lib may be partly filled when the
  // answer is false; its pointers must not be called then.
  if (h && !(zlk_lazylib_resolve(h, "xmlCheckVersion", lib.checkversion, why) &&
             zlk_lazylib_resolve(h, "xmlCleanupParser", lib.cleanupparser, why) &&
             zlk_lazylib_resolve(h, "xmlReaderForIO", lib.readerforio, why) &&
             zlk_lazylib_resolve(h, "xmlFreeTextReader", lib.freetextreader, why) &&
             zlk_lazylib_resolve(h, "xmlTextReaderRead", lib.read, why) &&
             zlk_lazylib_resolve(h, "xmlTextReaderNodeType", lib.nodetype, why) &&
             zlk_lazylib_resolve(h, "xmlTextReaderConstName", lib.constname, why) &&
             zlk_lazylib_resolve(h, "xmlTextReaderConstValue", lib.constvalue, why) &&
             zlk_lazylib_resolve(h, "xmlTextReaderHasAttributes", lib.hasattributes, why) &&
             zlk_lazylib_resolve(h, "xmlTextReaderMoveToFirstAttribute", lib.movetofirstattribute, why) &&
             zlk_lazylib_resolve(h, "xmlTextReaderMoveToNextAttribute", lib.movetonextattribute, why) &&
             zlk_lazylib_resolve(h, "xmlTextReaderMoveToElement", lib.movetoelement, why) &&
             zlk_lazylib_resolve(h, "xmlTextReaderIsEmptyElement", lib.isemptyelement, why) &&
             zlk_lazylib_resolve(h, "xmlReadIO", lib.readio, why) &&
             zlk_lazylib_resolve(h, "xmlDocGetRootElement", lib.docgetrootelement, why) &&
             zlk_lazylib_resolve(h, "xmlFreeDoc", lib.freedoc, why))) {
    dlclose(h);
    // A null handle sends an incomplete library down the same error path as a failed dlopen.
    h = nullptr;
  }
  if (!h) {
    zlk_runerror(254, file, why.c_str());
    return false;
  }
  // Loaded libraries stay for the life of the process.
  lib.checkversion(20901);
  return true;
}

const t_xmllib* zlk_xmllib() {
  return g_xml.get([](t_xmllib& lib) { return zlk_xmllib_load(ZELK_XML_LIBRARY, lib); });
}

bool zlk_xmllib_loaded() { return g_xml.loaded(); }

void zlk_xmllib_exit() {
  // Asking ifloaded rather than zlk_xmllib keeps exit from loading the library just to clean it
  // up.
  if (const t_xmllib* l = g_xml.ifloaded()) l->cleanupparser();
}
