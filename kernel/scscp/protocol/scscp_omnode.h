// A received OpenMath object as a tree of nodes, in either encoding the same
// tree, carved out of a few large blocks released together; and the cursor
// readers that walk it. Every text handed out points into the document.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include "scscp/protocol/scscp_status.h"

struct SCSCP_buffer_list {
  SCSCP_buffer_list* previous;
  char* data;
  uint64_t capacity;
};

struct SCSCP_omattr {
  const char* value;
  SCSCP_omattr* next;
  const char* name;
};

enum { SCSCP_OMNODE_ELEMENT = 1, SCSCP_OMNODE_TEXT = 3 };

struct SCSCP_omnode_t {
  const char* content;  // text of a text node
  int32_t kind;         // OpenMath kind of an element; 0 for a text node
  int32_t nodetype;     // SCSCP_OMNODE_ELEMENT or SCSCP_OMNODE_TEXT
  const int32_t* binaryvalue;
  SCSCP_omnode_t* next;
  SCSCP_omattr* attributes;
  SCSCP_omnode_t* children;
  // the last child and attribute, so that a long list grows in constant time
  SCSCP_omnode_t* lastchild;
};

// What one incoming message may still take, in bytes: the framing charges the
// bytes it reads, a document the blocks it allocates. Once a charge does not
// fit, exhausted is set and the read fails.
// What the messages of several streams may hold together, in bytes: the
// connections of a server draw on one pool, so that what they take at once is
// bounded by it, not by their count times the bound of one message.
struct SCSCP_pool {
  std::atomic<uint64_t> left;
};
struct SCSCP_budget {
  uint64_t left;
  int32_t exhausted;
  SCSCP_pool* pool;    // null: none
  uint64_t pooltaken;  // what the message holds of the pool
};
// Takes bytes from the budget (null: no bound) and from its pool; false, and
// exhausted set, when they do not fit.
bool SCSCP_budget_take(SCSCP_budget* budget, uint64_t bytes);
// Gives bytes back to the pool (null: none).
void SCSCP_pool_give(SCSCP_pool* pool, uint64_t bytes);

struct SCSCP_omdoc {
  SCSCP_buffer_list* blocks;
  SCSCP_omnode_t* root;
  uint64_t position;
  SCSCP_budget* budget;  // null: no bound
};

// Kinds and names.
int SCSCP_omnode_typefromname(const char* name);
const char* SCSCP_omnode_namefromtype(int kind);
int SCSCP_omnode_externalfromtype(int kind);
int SCSCP_omnode_getexternaltype(const SCSCP_omnode_t* node);
const char* SCSCP_omnode_getname(const SCSCP_omnode_t* node);
const char* SCSCP_xmlnode_getname(const SCSCP_omnode_t* node);

// Building.
SCSCP_omdoc* SCSCP_omdoc_init();
// A document whose blocks are charged to the budget (null: none).
SCSCP_omdoc* SCSCP_omdoc_initbudget(SCSCP_budget* budget);
void SCSCP_omdoc_clear(SCSCP_omdoc* document);
SCSCP_omnode_t* SCSCP_omdoc_getrootnode(const SCSCP_omdoc* document);
void SCSCP_omdoc_setrootnode(SCSCP_omdoc* document, SCSCP_omnode_t* node);
void* SCSCP_omdoc_allocateinnode(SCSCP_omdoc* document, size_t size);
SCSCP_omnode_t* SCSCP_omdoc_allocatenode(SCSCP_omdoc* document);
SCSCP_omattr* SCSCP_omdoc_allocateattr(SCSCP_omdoc* document, size_t n);
SCSCP_buffer_list* SCSCP_buffer_list_init(SCSCP_buffer_list* previous, size_t size);
void SCSCP_buffer_list_clear(SCSCP_buffer_list* block);
SCSCP_omnode_t* SCSCP_omnode_inittoken0(SCSCP_omdoc* document, int token);
SCSCP_omnode_t* SCSCP_omnode_inittoken(SCSCP_omdoc* document, SCSCP_omnode_t* parent, int token);
SCSCP_omnode_t* SCSCP_omnode_initroottoken(SCSCP_omdoc* document, int token);
SCSCP_omnode_t* SCSCP_omnode_initname(SCSCP_omdoc* document, SCSCP_omnode_t* parent, const char* name);
void SCSCP_omnode_attachchild(SCSCP_omnode_t* parent, SCSCP_omnode_t* child);
int SCSCP_omnode_setattr(SCSCP_omdoc* document, SCSCP_omnode_t* node, const char* name, const char* value,
                         size_t length);
int SCSCP_omnode_setattrID(SCSCP_omdoc* document, SCSCP_omnode_t* node, int token, const char* value, size_t length);
int SCSCP_omnode_setcontent(SCSCP_omdoc* document, SCSCP_omnode_t* node, const char* text, size_t length);
int SCSCP_omnode_setbinary(SCSCP_omdoc* document, SCSCP_omnode_t* node, const void* data, size_t length);
SCSCP_omnode_t* SCSCP_omnode_inittokenattr(SCSCP_omdoc* document, SCSCP_omnode_t* parent, int token, int count,
                                           const char* const* names, const char* const* values,
                                           const size_t* lengths);
SCSCP_omnode_t* SCSCP_omnode_inittokenattrcontent(SCSCP_omdoc* document, SCSCP_omnode_t* parent, int token,
                                                  int count, const char* const* names, const char* const* values,
                                                  const size_t* lengths, const char* text, size_t length);
SCSCP_omnode_t* SCSCP_omnode_inittokenattrbinary(SCSCP_omdoc* document, SCSCP_omnode_t* parent, int token,
                                                 int count, const char* const* names, const char* const* values,
                                                 const size_t* lengths, const void* data, size_t length);

// Navigation.
SCSCP_omnode_t* SCSCP_xmlnode_getnext(const SCSCP_omnode_t* node);
SCSCP_omnode_t* SCSCP_xmlnode_getchild(const SCSCP_omnode_t* node);
SCSCP_omattr* SCSCP_xmlnode_getattr(const SCSCP_omnode_t* node);
SCSCP_omattr* SCSCP_xmlattr_getnext(const SCSCP_omattr* attribute);
const char* SCSCP_xmlnode_getcontent(const SCSCP_omnode_t* node);
const char* SCSCP_omnode_getcontent(const SCSCP_omnode_t* node);
int SCSCP_xmlattr_getvalue(const SCSCP_omattr* attribute, const char** name, const char** value);
int SCSCP_omattr_getvalue(const SCSCP_omattr* attribute, const char** name, const char** value);
const char* SCSCP_xmlnode_findattr(const SCSCP_omnode_t* node, const char* name);
const char* SCSCP_xmlnode_getid(const SCSCP_omnode_t* node);

// Cursor readers: each reads the node under *cursor and moves the cursor to its
// next sibling (always, or on success only, as each says).
int SCSCP_xmlnode_readOMS(SCSCP_omnode_t** cursor, const char** cd, const char** name);        // always
int SCSCP_xmlnode_readOMIstr(SCSCP_omnode_t** cursor, const char** text);                      // always
int SCSCP_xmlnode_readOMIint(SCSCP_omnode_t** cursor, int* value);                             // always
int SCSCP_xmlnode_readOMIsizet(SCSCP_omnode_t** cursor, size_t* value);                        // always
int SCSCP_xmlnode_readOMFstr(SCSCP_omnode_t** cursor, const char** text, int* base);           // on success
int SCSCP_xmlnode_readOMFdouble(SCSCP_omnode_t** cursor, double* value);                       // on success
int SCSCP_xmlnode_readOMSTR(SCSCP_omnode_t** cursor, const char** text);                       // on success
int SCSCP_xmlnode_readOMR(SCSCP_omnode_t** cursor, const char** href);                         // on success
int SCSCP_xmlnode_readOMV(SCSCP_omnode_t** cursor, const char** name);                         // always

// Searching.
int SCSCP_omnode_movetotagtype(SCSCP_omnode_t** cursor, int kind, int descend, int stepinto);
int SCSCP_omnode_movetotag(SCSCP_omnode_t** cursor, const char* name, int descend, int stepinto);
int SCSCP_xmlnode_movetotag(SCSCP_omnode_t** cursor, const char* name, int descend, int stepinto);
int SCSCP_xmlnode_readbeginOMOBJ(SCSCP_omnode_t** cursor);
int SCSCP_xmlnode_readbeginOMA(SCSCP_omnode_t** cursor);
int SCSCP_xmlnode_readbeginOMATTR(SCSCP_omnode_t** cursor);
int SCSCP_xmlnode_readbeginOMATP(SCSCP_omnode_t** cursor);
int SCSCP_xmlnode_readcheckOMS(SCSCP_omnode_t** cursor, const char* cd, const char* name);
int SCSCP_xmlnode_readpairOMSOMSTR(SCSCP_omnode_t** cursor, const char* cd, const char* name, const char** text);
int SCSCP_xmlnode_readpairOMSOMIsizet(SCSCP_omnode_t** cursor, const char* cd, const char* name, size_t* value);
int SCSCP_xmlnode_readpairOMSOMIint(SCSCP_omnode_t** cursor, const char* cd, const char* name, int* value);

// Raw text: the subtree as XML, texts and attribute values escaped; a new
// allocation the caller releases (null, code -2, when it cannot be made).
char* SCSCP_omnode_getrawstring(const SCSCP_omnode_t* node, SCSCP_status* status);
size_t SCSCP_omnode_getrawstring_computesize(const SCSCP_omnode_t* node);
char* SCSCP_omnode_sdump(char* buffer, const SCSCP_omnode_t* node);
size_t SCSCP_omattr_getrawstring_computesize(const SCSCP_omattr* attribute);
char* SCSCP_omattr_sdump(char* buffer, const SCSCP_omattr* attribute);
void SCSCP_omnode_dump(FILE* file, const SCSCP_omnode_t* node);
void SCSCP_omattr_dump(FILE* file, const SCSCP_omattr* attribute);
void SCSCP_omdoc_dump(FILE* file, const SCSCP_omdoc* document);

// XML escaping, shared by the writers and the raw text: the escaped size of
// length bytes of text, and the escaped bytes written at out (the position after
// them returned). In text "&<>" are escaped; in an attribute value "&<\"".
size_t SCSCP_xmlescape_size(const char* text, size_t length, bool attribute);
char* SCSCP_xmlescape(char* out, const char* text, size_t length, bool attribute);
