// The entry points of libxml2 that the library calls. libxml2 is loaded on
// first use by the layer above (scscp/xmllib.cpp), which hands this library a
// function that gives the table, or null when libxml2 cannot be loaded.
#pragma once
#include <libxml/parser.h>
#include <libxml/xmlreader.h>

struct t_xmllib {
  decltype(&xmlCheckVersion) checkversion;
  decltype(&xmlCleanupParser) cleanupparser;
  decltype(&xmlReaderForIO) readerforio;
  decltype(&xmlFreeTextReader) freetextreader;
  decltype(&xmlTextReaderRead) read;
  decltype(&xmlTextReaderNodeType) nodetype;
  decltype(&xmlTextReaderConstName) constname;
  decltype(&xmlTextReaderConstValue) constvalue;
  decltype(&xmlTextReaderHasAttributes) hasattributes;
  decltype(&xmlTextReaderMoveToFirstAttribute) movetofirstattribute;
  decltype(&xmlTextReaderMoveToNextAttribute) movetonextattribute;
  decltype(&xmlTextReaderMoveToElement) movetoelement;
  decltype(&xmlTextReaderIsEmptyElement) isemptyelement;
  // the tree parser of the MathML import
  decltype(&xmlReadIO) readio;
  decltype(&xmlDocGetRootElement) docgetrootelement;
  decltype(&xmlFreeDoc) freedoc;
};

typedef const t_xmllib* (*SCSCP_xmllibfunction)();
// Sets the function that gives libxml2's entry points (null: XML cannot be
// decoded; a decode then fails with -32).
void SCSCP_setxmllib(SCSCP_xmllibfunction get);
