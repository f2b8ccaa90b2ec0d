// Messages, call identifiers and options. The writers attempt every element of
// a message after a failure too, so that a message is always closed while the
// channel works; the result reports any failure.
#include "scscp/protocol/scscp_msg.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "scscp/protocol/scscp_io.h"
#include "scscp/protocol/scscp_read.h"

namespace {

// Builds and reads the messages of a remote call: the call with its options, and the two answers,
// completed and terminated, with theirs. A writer opens OMOBJ, OMATTR, an OMATP of options and an
// OMA that starts with a symbol of kCD, lets a callback put the arguments or the result, then
// closes all in reverse. A reader moves a cursor through the same layers of a parsed document
// until it stands behind that symbol. Flags in the option objects decide which pairs are written,
// and texts set there are mostly borrowed, so they must outlive their use.
const char kCD[] = "scscp1";

bool starts(const char* s, const char* prefix) { return strncmp(s, prefix, strlen(prefix)) == 0; }

}  // namespace

// ---------------------------------------------------------------- instruction

int SCSCP_io_ReadPI(SCSCP_stFileclient** stream, SCSCP_msgtype* msgtype, char* line, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  for (;;) {
    // The caller's line must have room for SCSCP_LINE_LIMIT bytes, since that bound is handed to
    // the reader.
    if (!SCSCP_sc_readline(*stream, line, SCSCP_LINE_LIMIT, status)) return 0;
    const char* pi = strstr(line, "<?");
    // Lines without an instruction and info messages are passed over, and so is an instruction
    // that matches none of the cases below. Just the first instruction of a line is looked at.
    if (!pi || starts(pi, "<?scscp info")) continue;
    // Reported as a procedure call before the body is read; what the message holds shows when the
    // document is parsed.
    if (starts(pi, "<?scscp start ?>")) {
      *msgtype = SCSCP_msgtype_ProcedureCall;
      return 1;
    }
    if (starts(pi, "<?scscp quit ")) {
      // A quit gives 0 like a failed read, and this code lets the caller tell the two apart.
      SCSCP_status_seterror(status, SCSCP_STATUS_RECVQUIT);
      return 0;
    }
    if (starts(pi, "<?scscp terminate ")) {
      // Drops what precedes the instruction, so that the caller finds it at the start of the line
      // with its attributes. The ranges overlap, hence memmove, and the + 1 brings the terminator
      // along.
      if (pi != line) memmove(line, pi, strlen(pi) + 1);
      *msgtype = SCSCP_msgtype_Interrupt;
      return 1;
    }
  }
}

// ---------------------------------------------------------------- identifiers

int SCSCP_callid_init(SCSCP_callid* id) {
  // value is the text in use; owned holds the same text when the identifier must free it. With
  // owned null, value is borrowed.
  id->owned = nullptr;
  id->value = nullptr;
  return 1;
}

// Leaves value as it is, so afterwards value must be set anew or the identifier given up. A second
// call frees nothing, since owned is null by then.
int SCSCP_callid_clear(SCSCP_callid* id) {
  free(id->owned);
  id->owned = nullptr;
  return 1;
}

// Borrows the text, which must not be the owned one, as that is freed first.
void SCSCP_callid_set(SCSCP_callid* id, const char* text) {
  SCSCP_callid_clear(id);
  id->value = text;
}

// Takes the text over. It must come from malloc or its kin, since free releases it.
void SCSCP_callid_setwritable(SCSCP_callid* id, char* text) {
  SCSCP_callid_set(id, nullptr);
  id->owned = text;
  id->value = text;
}

const char* SCSCP_callid_get(const SCSCP_callid* id) { return id->value; }

int SCSCP_callid_write(SCSCP_stFileclient** stream, const SCSCP_callid* id, SCSCP_status* status) {
  return SCSCP_io_writePairOMSOMSTR(stream, kCD, "call_id", id->value, status);
}

// Replaces value alone, so a text owned before stays allocated until the next set or clear. No
// status is set on failure; the callers choose the error.
int SCSCP_callid_read(SCSCP_omnode_t** cursor, SCSCP_callid* id, SCSCP_status*) {
  const char* text = nullptr;
  if (!SCSCP_xmlnode_readpairOMSOMSTR(cursor, kCD, "call_id", &text)) return 0;
  id->value = text;
  return 1;
}

// ---------------------------------------------------------------- call options

int SCSCP_co_checkNULL(SCSCP_calloptions** options, SCSCP_status* status) {
  if (options && *options) return 1;
  SCSCP_status_seterror(status, SCSCP_STATUS_CALLOPTIONSOBJECTNULL);
  return 0;
}

// The new object has a fresh call_id and the return type object, but the flag of that type stays
// 0: SCSCP_co_write refuses the options until SCSCP_co_set_returntype has run.
int SCSCP_co_init(SCSCP_calloptions** options, SCSCP_status* status) {
  if (!options) {
    SCSCP_status_seterror(status, SCSCP_STATUS_CALLOPTIONSOBJECTNULL);
    return 0;
  }
  SCSCP_calloptions* o = static_cast<SCSCP_calloptions*>(SCSCP_malloc(sizeof(SCSCP_calloptions), status));
  *options = o;
  if (!o) return 0;
  memset(o, 0, sizeof *o);
  SCSCP_callid_init(&o->callid);
  o->returntype = SCSCP_option_return_object;
  // If this fails the result is 0 but *options still holds the object, so the caller must clear it
  // on that path too.
  return SCSCP_co_generateunique_callid(options, status);
}

int SCSCP_co_clear(SCSCP_calloptions** options, SCSCP_status* status) {
  if (!SCSCP_co_checkNULL(options, status)) return 0;
  SCSCP_callid_clear(&(*options)->callid);
  free(*options);
  *options = nullptr;
  return 1;
}

// Joins a prefix, the address of the caller's pointer, the time in seconds and a counter. Two ids
// made in the same second from the same variable differ by the counter: the first ends in :0, the
// next in :1.
int SCSCP_co_generateunique_callid(SCSCP_calloptions** options, SCSCP_status* status) {
  static long long s_counter = 0;
  if (!SCSCP_co_checkNULL(options, status)) return 0;
  // The 100 bytes beyond the prefix cover the address, two numbers of up to 20 characters, three
  // colons and the terminator.
  const size_t n = strlen("libOMRPC") + 100;
  char* text = static_cast<char*>(SCSCP_malloc(n, status));
  if (!text) return 0;
  const int r = snprintf(text, n, "%s:%p:%lld:%lld", "libOMRPC", static_cast<void*>(options),
                         static_cast<long long>(time(nullptr)), s_counter);
  if (r <= 0) {
    free(text);
    SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
    return 0;
  }
  // From here the options own the text, and SCSCP_co_clear frees it.
  SCSCP_callid_setwritable(&(*options)->callid, text);
  (*options)->set[SCSCP_CO_CALLID] = 1;
  ++s_counter;
  return 1;
}

// The text is not copied and must live as long as the options use it; a generated id held before
// is freed.
int SCSCP_co_set_callid(SCSCP_calloptions** options, const char* text, SCSCP_status* status) {
  if (!SCSCP_co_checkNULL(options, status)) return 0;
  SCSCP_callid_set(&(*options)->callid, text);
  (*options)->set[SCSCP_CO_CALLID] = 1;
  return 1;
}

// Unlike SCSCP_co_set_callid, this hands the text over to the options, which will free it.
int SCSCP_co_set_writablecallid(SCSCP_calloptions** options, char* text, SCSCP_status* status) {
  if (!SCSCP_co_checkNULL(options, status)) return 0;
  SCSCP_callid_setwritable(&(*options)->callid, text);
  (*options)->set[SCSCP_CO_CALLID] = 1;
  return 1;
}

// Gives the held pointer itself, so a generated id is valid until it is replaced or the options
// are cleared.
int SCSCP_co_get_callid(SCSCP_calloptions** options, const char** text, SCSCP_status* status) {
  if (!SCSCP_co_checkNULL(options, status)) return 0;
  *text = (*options)->callid.value;
  return 1;
}

namespace {

// The pointer to member lets one body serve all the flagged options. The flag must belong to the
// same field, or SCSCP_co_write would leave the value out.
template <class T, class F>
int co_set(SCSCP_calloptions** options, F field, int flag, T value, SCSCP_status* status) {
  if (!SCSCP_co_checkNULL(options, status)) return 0;
  (*options)->*field = value;
  (*options)->set[flag] = 1;
  return 1;
}

// Hands out the stored value even when its flag is 0, then returns 0 with the code, so a default
// can be told from a value that was set. After SCSCP_co_init the return type reads as object with
// SCSCP_STATUS_CALLRETURNTYPENOTSET.
template <class T, class F>
int co_get(SCSCP_calloptions** options, F field, int flag, int code, T* value, SCSCP_status* status) {
  if (!SCSCP_co_checkNULL(options, status)) return 0;
  *value = T((*options)->*field);
  if ((*options)->set[flag]) return 1;
  SCSCP_status_seterror(status, code);
  return 0;
}

}  // namespace

int SCSCP_co_set_runtimelimit(SCSCP_calloptions** o, size_t v, SCSCP_status* st) {
  return co_set(o, &SCSCP_calloptions::runtimelimit, SCSCP_CO_RUNTIME, uint64_t(v), st);
}
int SCSCP_co_get_runtimelimit(SCSCP_calloptions** o, size_t* v, SCSCP_status* st) {
  return co_get(o, &SCSCP_calloptions::runtimelimit, SCSCP_CO_RUNTIME, SCSCP_STATUS_CALLRUNTIMELIMITNOTSET, v, st);
}
int SCSCP_co_set_minmemory(SCSCP_calloptions** o, size_t v, SCSCP_status* st) {
  return co_set(o, &SCSCP_calloptions::minmemory, SCSCP_CO_MINMEMORY, uint64_t(v), st);
}
int SCSCP_co_get_minmemory(SCSCP_calloptions** o, size_t* v, SCSCP_status* st) {
  return co_get(o, &SCSCP_calloptions::minmemory, SCSCP_CO_MINMEMORY, SCSCP_STATUS_CALLMINMEMORYNOTSET, v, st);
}
int SCSCP_co_set_maxmemory(SCSCP_calloptions** o, size_t v, SCSCP_status* st) {
  return co_set(o, &SCSCP_calloptions::maxmemory, SCSCP_CO_MAXMEMORY, uint64_t(v), st);
}
int SCSCP_co_get_maxmemory(SCSCP_calloptions** o, size_t* v, SCSCP_status* st) {
  return co_get(o, &SCSCP_calloptions::maxmemory, SCSCP_CO_MAXMEMORY, SCSCP_STATUS_CALLMAXMEMORYNOTSET, v, st);
}
int SCSCP_co_set_debuglevel(SCSCP_calloptions** o, int v, SCSCP_status* st) {
  return co_set(o, &SCSCP_calloptions::debuglevel, SCSCP_CO_DEBUGLEVEL, int32_t(v), st);
}
int SCSCP_co_get_debuglevel(SCSCP_calloptions** o, int* v, SCSCP_status* st) {
  return co_get(o, &SCSCP_calloptions::debuglevel, SCSCP_CO_DEBUGLEVEL, SCSCP_STATUS_CALLDEBUGLEVELNOTSET, v, st);
}
int SCSCP_co_set_returntype(SCSCP_calloptions** o, SCSCP_option_return v, SCSCP_status* st) {
  return co_set(o, &SCSCP_calloptions::returntype, SCSCP_CO_RETURNTYPE, int32_t(v), st);
}
int SCSCP_co_get_returntype(SCSCP_calloptions** o, SCSCP_option_return* v, SCSCP_status* st) {
  return co_get(o, &SCSCP_calloptions::returntype, SCSCP_CO_RETURNTYPE, SCSCP_STATUS_CALLRETURNTYPENOTSET, v, st);
}
// The encoding has no flag and is not written into OMATP; on the reading side
// SCSCP_procedurecall_read fills it from the stream.
int SCSCP_co_set_encodingtype(SCSCP_calloptions** o, SCSCP_encodingtype v, SCSCP_status* st) {
  if (!SCSCP_co_checkNULL(o, st)) return 0;
  (*o)->encoding = v;
  return 1;
}
int SCSCP_co_get_encodingtype(SCSCP_calloptions** o, SCSCP_encodingtype* v, SCSCP_status* st) {
  if (!SCSCP_co_checkNULL(o, st)) return 0;
  *v = SCSCP_encodingtype((*o)->encoding);
  return 1;
}

// The element writers give 0 or 1, so &= gathers failures while the remaining pairs are still
// written and OMATP is closed. The table is indexed by returntype, so its order is part of the
// meaning: 1 writes option_return_cookie.
int SCSCP_co_write(SCSCP_stFileclient** stream, SCSCP_calloptions* o, SCSCP_status* status) {
  static const char* const kReturn[] = {"option_return_object", "option_return_cookie", "option_return_nothing"};
  int ok = SCSCP_io_writebeginOMATP(stream, nullptr, status);
  if (o->set[SCSCP_CO_CALLID]) ok &= SCSCP_callid_write(stream, &o->callid, status);
  else SCSCP_status_seterror(status, SCSCP_STATUS_CALLIDISNOTSET), ok = 0;
  if (o->set[SCSCP_CO_RUNTIME]) ok &= SCSCP_io_writePairOMSOMIsizet(stream, kCD, "option_runtime", o->runtimelimit, status);
  if (o->set[SCSCP_CO_MINMEMORY])
    ok &= SCSCP_io_writePairOMSOMIsizet(stream, kCD, "option_min_memory", o->minmemory, status);
  if (o->set[SCSCP_CO_MAXMEMORY])
    ok &= SCSCP_io_writePairOMSOMIsizet(stream, kCD, "option_max_memory", o->maxmemory, status);
  if (o->set[SCSCP_CO_DEBUGLEVEL])
    ok &= SCSCP_io_writePairOMSOMIint(stream, kCD, "option_debuglevel", o->debuglevel, status);
  // The return type is mandatory like the call_id. The symbol's name says it all, so the null text
  // just fills the second place of the pair. A value outside 0 to 2 gives 0 without a status.
  if (!o->set[SCSCP_CO_RETURNTYPE]) SCSCP_status_seterror(status, SCSCP_STATUS_RETURNTYPEISNOTSET), ok = 0;
  else if (o->returntype < 0 || o->returntype > 2) ok = 0;
  else ok &= SCSCP_io_writePairOMSOMSTR(stream, kCD, kReturn[o->returntype], nullptr, status);
  ok &= SCSCP_io_writeendOMATP(stream, status);
  return ok;
}

int SCSCP_co_readoptions(SCSCP_stFileclient** stream, SCSCP_calloptions* o, SCSCP_omnode_t** cursor,
                         SCSCP_status* status) {
  // The result is ignored: a call without OMATTR goes on to the search for OMATP and is judged
  // there.
  SCSCP_xmlnode_readbeginOMATTR(cursor);
  SCSCP_omnode_t* remembered = *cursor;
  // The search runs on a copy, so the caller's cursor stays put until the outcome is known. 20 is
  // the token that SCSCP_io_writebeginOMATP uses.
  SCSCP_omnode_t* omatp = *cursor;
  // a call must name itself: without its call_id it is refused, whatever else
  // it lacks
  if (!SCSCP_omnode_movetotagtype(&omatp, 20, 1, 0)) {
    *cursor = remembered;
    SCSCP_status_seterror(status, SCSCP_STATUS_CALLIDISNOTSET);
    return 0;
  }
  SCSCP_omnode_t* const pairs = omatp->children;
  SCSCP_omnode_t* c = pairs;
  if (!SCSCP_callid_read(&c, &o->callid, status)) {
    // The cursor still moves past OMATP, so SCSCP_procedurecall_read can go on to the OMA of the
    // refused call.
    SCSCP_status_seterror(status, SCSCP_STATUS_CALLIDISNOTSET);
    *cursor = omatp->next;
    return 0;
  }
  // Frees a text owned before, such as the one from SCSCP_co_init, and keeps the value just read,
  // which is passed in before the release.
  SCSCP_callid_set(&o->callid, o->callid.value);
  size_t v = 0;
  // Each lookup starts again from the first pair, since the one before may have moved c. An absent
  // option is no error and leaves field and flag as they were.
  if ((c = pairs), SCSCP_xmlnode_readpairOMSOMIsizet(&c, kCD, "option_runtime", &v))
    o->runtimelimit = v, o->set[SCSCP_CO_RUNTIME] = 1;
  if ((c = pairs), SCSCP_xmlnode_readpairOMSOMIsizet(&c, kCD, "option_min_memory", &v))
    o->minmemory = v, o->set[SCSCP_CO_MINMEMORY] = 1;
  if ((c = pairs), SCSCP_xmlnode_readpairOMSOMIsizet(&c, kCD, "option_max_memory", &v))
    o->maxmemory = v, o->set[SCSCP_CO_MAXMEMORY] = 1;
  int level = 0;
  if ((c = pairs), SCSCP_xmlnode_readpairOMSOMIint(&c, kCD, "option_debuglevel", &level))
    o->debuglevel = level, o->set[SCSCP_CO_DEBUGLEVEL] = 1;
  static const char* const kReturn[] = {"option_return_object", "option_return_cookie", "option_return_nothing"};
  // The position in the table becomes the return type, so option_return_cookie gives 1. The order
  // must match the table in SCSCP_co_write.
  int found = -1;
  for (int k = 0; k < 3 && found < 0; ++k)
    if ((c = pairs), SCSCP_xmlnode_readcheckOMS(&c, kCD, kReturn[k])) found = k;
  int ok = 1;
  if (found >= 0) {
    o->returntype = found;
    o->set[SCSCP_CO_RETURNTYPE] = 1;
  } else {
    bool v13 = false;
    // A missing return type is refused when the stream's version list holds 1.3; otherwise the
    // call goes on with object as the default, without the flag being set.
    for (uint64_t k = 0; k < (*stream)->versioncount; ++k) v13 = v13 || strcmp((*stream)->versions[k], "1.3") == 0;
    if (v13) {
      SCSCP_status_seterror(status, SCSCP_STATUS_CALLRETURNTYPENOTSET);
      ok = 0;
    } else {
      o->returntype = SCSCP_option_return_object;
    }
  }
  *cursor = omatp->next;
  return ok;
}

// ---------------------------------------------------------------- return options

int SCSCP_ro_checkNULL(SCSCP_returnoptions** options, SCSCP_status* status) {
  if (options && *options) return 1;
  SCSCP_status_seterror(status, SCSCP_STATUS_RETURNOPTIONSOBJECTNULL);
  return 0;
}

// Starts with no call_id and all flags 0. No id is made up here, since an answer repeats the id of
// its call.
int SCSCP_ro_init(SCSCP_returnoptions** options, SCSCP_status* status) {
  if (!options) {
    SCSCP_status_seterror(status, SCSCP_STATUS_RETURNOPTIONSOBJECTNULL);
    return 0;
  }
  SCSCP_returnoptions* o = static_cast<SCSCP_returnoptions*>(SCSCP_malloc(sizeof(SCSCP_returnoptions), status));
  *options = o;
  if (!o) return 0;
  memset(o, 0, sizeof *o);
  SCSCP_callid_init(&o->callid);
  return 1;
}

int SCSCP_ro_clear(SCSCP_returnoptions** options, SCSCP_status* status) {
  if (!SCSCP_ro_checkNULL(options, status)) return 0;
  SCSCP_callid_clear(&(*options)->callid);
  free(*options);
  *options = nullptr;
  return 1;
}

// Borrows the text. The id of the call being answered can be passed, as long as its owner outlives
// the writing.
int SCSCP_ro_set_callid(SCSCP_returnoptions** o, const char* text, SCSCP_status* st) {
  if (!SCSCP_ro_checkNULL(o, st)) return 0;
  SCSCP_callid_set(&(*o)->callid, text);
  return 1;
}
// Succeeds with a null text when no id has been set or read.
int SCSCP_ro_get_callid(SCSCP_returnoptions** o, const char** text, SCSCP_status* st) {
  if (!SCSCP_ro_checkNULL(o, st)) return 0;
  *text = (*o)->callid.value;
  return 1;
}

namespace {

// The scheme of co_set, with the flags of the return options.
template <class T, class F>
int ro_set(SCSCP_returnoptions** o, F field, int flag, T value, SCSCP_status* st) {
  if (!SCSCP_ro_checkNULL(o, st)) return 0;
  (*o)->*field = value;
  (*o)->set[flag] = 1;
  return 1;
}

// Like co_get it fills the value before it tests the flag: right after SCSCP_ro_init the runtime
// reads as 0, with SCSCP_STATUS_USAGEUNKNOWNRUNTIME.
template <class T, class F>
int ro_get(SCSCP_returnoptions** o, F field, int flag, int code, T* value, SCSCP_status* st) {
  if (!SCSCP_ro_checkNULL(o, st)) return 0;
  *value = T((*o)->*field);
  if ((*o)->set[flag]) return 1;
  SCSCP_status_seterror(st, code);
  return 0;
}

}  // namespace

int SCSCP_ro_set_runtime(SCSCP_returnoptions** o, size_t v, SCSCP_status* st) {
  return ro_set(o, &SCSCP_returnoptions::runtime, SCSCP_RO_RUNTIME, uint64_t(v), st);
}
int SCSCP_ro_get_runtime(SCSCP_returnoptions** o, size_t* v, SCSCP_status* st) {
  return ro_get(o, &SCSCP_returnoptions::runtime, SCSCP_RO_RUNTIME, SCSCP_STATUS_USAGEUNKNOWNRUNTIME, v, st);
}
int SCSCP_ro_set_memory(SCSCP_returnoptions** o, size_t v, SCSCP_status* st) {
  return ro_set(o, &SCSCP_returnoptions::memory, SCSCP_RO_MEMORY, uint64_t(v), st);
}
int SCSCP_ro_get_memory(SCSCP_returnoptions** o, size_t* v, SCSCP_status* st) {
  return ro_get(o, &SCSCP_returnoptions::memory, SCSCP_RO_MEMORY, SCSCP_STATUS_USAGEUNKNOWNMEM, v, st);
}
// Keeps the pointer, not a copy, so the text must last until the answer is written.
int SCSCP_ro_set_message(SCSCP_returnoptions** o, const char* text, SCSCP_status* st) {
  return ro_set(o, &SCSCP_returnoptions::message, SCSCP_RO_MESSAGE, text, st);
}
int SCSCP_ro_get_message(SCSCP_returnoptions** o, const char** text, SCSCP_status* st) {
  return ro_get(o, &SCSCP_returnoptions::message, SCSCP_RO_MESSAGE, SCSCP_STATUS_USAGEUNKNOWNMESSAGE, text, st);
}

// The call_id goes out even when its text is null, while the usage figures depend on their flags.
// The options must not be null.
int SCSCP_ro_write(SCSCP_stFileclient** stream, SCSCP_returnoptions* o, SCSCP_status* status) {
  int ok = SCSCP_io_writebeginOMATP(stream, nullptr, status);
  ok &= SCSCP_callid_write(stream, &o->callid, status);
  if (o->set[SCSCP_RO_RUNTIME]) ok &= SCSCP_io_writePairOMSOMIsizet(stream, kCD, "info_runtime", o->runtime, status);
  if (o->set[SCSCP_RO_MEMORY]) ok &= SCSCP_io_writePairOMSOMIsizet(stream, kCD, "info_memory", o->memory, status);
  if (o->set[SCSCP_RO_MESSAGE]) ok &= SCSCP_io_writePairOMSOMSTR(stream, kCD, "info_message", o->message, status);
  ok &= SCSCP_io_writeendOMATP(stream, status);
  return ok;
}

int SCSCP_ro_readoptions(SCSCP_stFileclient**, SCSCP_returnoptions* o, SCSCP_omnode_t** cursor, SCSCP_status*) {
  SCSCP_omnode_t* remembered = *cursor;
  // Attributes may be absent from an answer: without an OMATP the result is still 1. An OMATP that
  // lacks the call_id gives 0 when o is given.
  const bool attribution = SCSCP_xmlnode_readbeginOMATTR(cursor);
  SCSCP_omnode_t* omatp = *cursor;
  if (!SCSCP_omnode_movetotagtype(&omatp, 20, 1, 0)) {
    // Without OMATTR the cursor returns to where it was; with one it stays inside, where the OMA
    // is looked for next.
    if (!attribution) *cursor = remembered;
    return 1;
  }
  // With o null the options are skipped unread.
  if (o) {
    SCSCP_omnode_t* const pairs = omatp->children;
    SCSCP_omnode_t* c = pairs;
    // No status is set here; SCSCP_ro_read turns the 0 into SCSCP_STATUS_OPENMATHNOTVALID.
    if (!SCSCP_callid_read(&c, &o->callid, nullptr)) return 0;
    size_t v = 0;
    if ((c = pairs), SCSCP_xmlnode_readpairOMSOMIsizet(&c, kCD, "info_runtime", &v))
      o->runtime = v, o->set[SCSCP_RO_RUNTIME] = 1;
    if ((c = pairs), SCSCP_xmlnode_readpairOMSOMIsizet(&c, kCD, "info_memory", &v))
      o->memory = v, o->set[SCSCP_RO_MEMORY] = 1;
    const char* m = nullptr;
    if ((c = pairs), SCSCP_xmlnode_readpairOMSOMSTR(&c, kCD, "info_message", &m))
      o->message = m, o->set[SCSCP_RO_MESSAGE] = 1;
  }
  *cursor = omatp->next;
  return 1;
}

// Walks through OMOBJ, the attributes and OMA, then tells the kind of answer by the first symbol.
// On success the cursor stands behind that symbol: at the result of a completed call, or at the
// OME that SCSCP_procedureterminated_read expects.
int SCSCP_ro_read(SCSCP_stFileclient** stream, SCSCP_returnoptions* o, SCSCP_omnode_t** cursor,
                  SCSCP_msgtype* msgtype, SCSCP_status* status) {
  // A local cursor does the first part, so the caller's is unchanged when the document cannot be
  // read or lacks these layers.
  SCSCP_omnode_t* local = nullptr;
  if (!SCSCP_io_readxmldoc(stream, &local, status)) return 0;
  const int a = SCSCP_xmlnode_readbeginOMOBJ(&local);
  const int b = a && SCSCP_ro_readoptions(stream, o, &local, status);
  if (!b || !SCSCP_xmlnode_readbeginOMA(&local)) {
    SCSCP_status_seterror(status, SCSCP_STATUS_OPENMATHNOTVALID);
    return 0;
  }
  *cursor = local;
  const char *cd = nullptr, *name = nullptr;
  if (!local || !SCSCP_xmlnode_readOMS(cursor, &cd, &name)) {
    SCSCP_status_seterror(status, SCSCP_STATUS_OPENMATHNOTVALID);
    return 0;
  }
  if (cd && strcmp(cd, kCD) == 0 && strcmp(name, "procedure_completed") == 0) {
    *msgtype = SCSCP_msgtype_ProcedureCompleted;
    return 1;
  }
  if (cd && strcmp(cd, kCD) == 0 && strcmp(name, "procedure_terminated") == 0) {
    *msgtype = SCSCP_msgtype_ProcedureTerminated;
    return 1;
  }
  // Another symbol is refused, and so is one of the two names from a different dictionary.
  SCSCP_status_seterror(status, SCSCP_STATUS_OPENMATHNOTVALID);
  return 0;
}

// ---------------------------------------------------------------- procedure call

int SCSCP_procedurecall_write_start(SCSCP_stFileclient** stream, SCSCP_calloptions* options, SCSCP_status* status) {
  // Everything up to the place of the arguments is written here. Finish or cancel must follow,
  // also after a result of 0, since the start instruction may be out already.
  int ok = SCSCP_io_writeSCSCPSTART(stream, status);
  ok &= SCSCP_io_writebeginOMOBJ(stream, status);
  ok &= SCSCP_io_writebeginOMATTR(stream, nullptr, status);
  if (options) {
    ok &= SCSCP_co_write(stream, options, status);
  } else {
    // A call needs a call_id and a return type even without options, so a temporary set provides
    // them and asks for no result. Its id is freed with it, and the caller does not learn it.
    SCSCP_calloptions* temporary = nullptr;
    if (SCSCP_co_init(&temporary, status) &&
        SCSCP_co_set_returntype(&temporary, SCSCP_option_return_nothing, status))
      ok &= SCSCP_co_write(stream, temporary, status);
    else
      ok = 0;
    // Tests the pointer and not the results above, because SCSCP_co_init can fail and still leave
    // an object.
    if (temporary) SCSCP_co_clear(&temporary, nullptr);
  }
  ok &= SCSCP_io_writebeginOMA(stream, nullptr, status);
  ok &= SCSCP_io_writeOMS(stream, kCD, "procedure_call", nullptr, status);
  return ok;
}

// Closes in the reverse order of SCSCP_procedurecall_write_start. The answers nest in the same
// way, so they end through this function too.
int SCSCP_procedurecall_write_finish(SCSCP_stFileclient** stream, SCSCP_status* status) {
  int ok = SCSCP_io_writeendOMA(stream, status);
  ok &= SCSCP_io_writeendOMATTR(stream, status);
  ok &= SCSCP_io_writeendOMOBJ(stream, status);
  ok &= SCSCP_io_writeSCSCPEND(stream, status);
  return ok;
}

int SCSCP_procedurecall_write_cancel(SCSCP_stFileclient** stream, SCSCP_status* status) {
  return SCSCP_io_writeSCSCPCANCEL(stream, status);
}

// The message is finished when start and callback succeed, and cancelled otherwise. A null
// callback makes a call without arguments.
int SCSCP_procedurecall_write(SCSCP_stFileclient** stream, SCSCP_calloptions* options, SCSCP_writecallback callback,
                              void* data, SCSCP_status* status) {
  int ok = SCSCP_procedurecall_write_start(stream, options, status);
  try {
    if (ok && callback) ok = callback(stream, data, status);
  } catch (...) {
    // memory refused (error 436) while the arguments were written: the peer
    // drops the message begun, and the connection serves the next call
    SCSCP_procedurecall_write_cancel(stream, nullptr);
    throw;
  }
  if (ok) return SCSCP_procedurecall_write_finish(stream, status);
  // The null status keeps the first error in the caller's status, where a failed cancel would
  // otherwise replace it.
  SCSCP_procedurecall_write_cancel(stream, nullptr);
  return 0;
}

int SCSCP_procedurecall_read(SCSCP_stFileclient** stream, SCSCP_calloptions* options, SCSCP_omnode_t** cursor,
                             SCSCP_status* status) {
  if (!SCSCP_io_readxmldoc(stream, cursor, status)) {
    *cursor = nullptr;
    return 0;
  }
  int ok = SCSCP_xmlnode_readbeginOMOBJ(cursor);
  if (options) {
    options->encoding = (*stream)->lastencoding;
    options->returntype = SCSCP_option_return_object;
    // Stands in until the real id is read, so the options of a call refused for lack of one still
    // hold a text. It is a literal held as borrowed, so it is not freed; an id generated before
    // is.
    SCSCP_callid_set(&options->callid, "N/A");
    options->set[SCSCP_CO_CALLID] = 1;
    ok &= SCSCP_co_readoptions(stream, options, cursor, status);
  }
  // Runs even after the options were refused, so the cursor gets as far as the message allows.
  const int oma = SCSCP_xmlnode_readbeginOMA(cursor) && SCSCP_xmlnode_readcheckOMS(cursor, kCD, "procedure_call");
  // An error set by the options is more precise, so this general one is used when nothing was
  // reported before.
  if (!oma && SCSCP_status_isclear(status)) SCSCP_status_seterror(status, SCSCP_STATUS_OPENMATHNOTVALID);
  return ok && oma;
}

// ---------------------------------------------------------------- answers

int SCSCP_procedurecompleted_write_start(SCSCP_stFileclient** stream, SCSCP_returnoptions* options,
                                         SCSCP_status* status) {
  int ok = SCSCP_io_writeSCSCPSTART(stream, status);
  ok &= SCSCP_io_writebeginOMOBJ(stream, status);
  ok &= SCSCP_io_writebeginOMATTR(stream, nullptr, status);
  // The options must not be null here: no temporary set is made, unlike for a call.
  ok &= SCSCP_ro_write(stream, options, status);
  ok &= SCSCP_io_writebeginOMA(stream, nullptr, status);
  ok &= SCSCP_io_writeOMS(stream, kCD, "procedure_completed", nullptr, status);
  return ok;
}

int SCSCP_procedurecompleted_write_finish(SCSCP_stFileclient** stream, SCSCP_status* status) {
  return SCSCP_procedurecall_write_finish(stream, status);
}

int SCSCP_procedurecompleted_write(SCSCP_stFileclient** stream, SCSCP_returnoptions* options,
                                   SCSCP_writecallback callback, void* data, SCSCP_status* status) {
  if (!SCSCP_procedurecompleted_write_start(stream, options, status)) return 0;
  // A null callback leaves procedure_completed without a result, which suits a call that asked for
  // nothing back.
  if (callback && !callback(stream, data, status)) return 0;
  return SCSCP_procedurecompleted_write_finish(stream, status);
}

// Takes over ownedmessage, which must come from malloc or its kin; the other pointers are borrowed
// and must outlive r.
void SCSCP_procedureterminated_init(SCSCP_procedureterminated* r, SCSCP_returnoptions* options, const char* cd,
                                    const char* symbol, char* ownedmessage) {
  r->options = options;
  r->cd = cd;
  r->symbol = symbol;
  r->ownedmessage = ownedmessage;
  r->message = nullptr;
}

// For a message that r must not free, such as a literal.
void SCSCP_procedureterminated_init2(SCSCP_procedureterminated* r, SCSCP_returnoptions* options, const char* cd,
                                     const char* symbol, const char* message) {
  SCSCP_procedureterminated_init(r, options, cd, symbol, nullptr);
  r->message = message;
}

// Needed after an init with an owned message and after SCSCP_procedureterminated_read; after init2
// it frees nothing.
int SCSCP_procedureterminated_clear(SCSCP_procedureterminated* r, SCSCP_status*) {
  free(r->ownedmessage);
  r->ownedmessage = nullptr;
  return 1;
}

const char* SCSCP_procedureterminated_getcd(const SCSCP_procedureterminated* r) { return r->cd; }
const char* SCSCP_procedureterminated_getsymbol(const SCSCP_procedureterminated* r) { return r->symbol; }
const char* SCSCP_procedureterminated_getmessage(const SCSCP_procedureterminated* r) {
  return r->ownedmessage ? r->ownedmessage : r->message;
}

int SCSCP_procedureterminated_write(SCSCP_stFileclient** stream, SCSCP_procedureterminated* r, SCSCP_status* status) {
  int ok = SCSCP_io_writeSCSCPSTART(stream, status);
  ok &= SCSCP_io_writebeginOMOBJ(stream, status);
  ok &= SCSCP_io_writebeginOMATTR(stream, nullptr, status);
  if (r->options) {
    ok &= SCSCP_ro_write(stream, r->options, status);
  } else {
    // Zeroed flags and a null id make SCSCP_ro_write put the call_id pair alone. The object owns
    // nothing, so it needs no clear.
    SCSCP_returnoptions empty;
    memset(&empty, 0, sizeof empty);
    ok &= SCSCP_ro_write(stream, &empty, status);
  }
  ok &= SCSCP_io_writebeginOMA(stream, nullptr, status);
  ok &= SCSCP_io_writeOMS(stream, kCD, "procedure_terminated", nullptr, status);
  // A null cd falls back to scscp1. The OME is the one argument of procedure_terminated, so it
  // goes straight behind that symbol.
  ok &= SCSCP_io_writeOMEwithOMSOMSTR(stream, r->cd ? r->cd : kCD, r->symbol, SCSCP_procedureterminated_getmessage(r),
                                      status);
  ok &= SCSCP_procedurecall_write_finish(stream, status);
  return ok;
}

int SCSCP_sc_xmlnodereadOMEstr(SCSCP_stFileclient**, SCSCP_omnode_t** cursor, const char** cd, const char** symbol,
                               char** message, SCSCP_status* status) {
  SCSCP_omnode_t* ome = *cursor;
  // An OME without children has no symbol to read, so it is refused before the descent.
  if (!ome || !ome->children) {
    SCSCP_status_seterror(status, SCSCP_STATUS_OPENMATHNOTVALID);
    return 0;
  }
  SCSCP_omnode_t* c = ome->children;
  // Reading the symbol moves c on to the message behind it, so the two reads must keep this order.
  if (!SCSCP_xmlnode_readOMS(&c, cd, symbol)) return 0;
  *message = SCSCP_omnode_getrawstring(c, status);
  // The cursor passes the OME just when symbol and message were both read; on failure it stays
  // where it was.
  if (!*message) return 0;
  *cursor = ome->next;
  return 1;
}

int SCSCP_procedureterminated_read(SCSCP_stFileclient** stream, SCSCP_omnode_t** cursor,
                                   SCSCP_procedureterminated* r, SCSCP_status* status) {
  // All fields are set before the read can fail, so SCSCP_procedureterminated_clear can be called
  // on r after a failure too.
  r->options = nullptr;
  r->message = nullptr;
  r->ownedmessage = nullptr;
  r->cd = r->symbol = nullptr;
  // The message arrives in ownedmessage, so r must be cleared once it has been used.
  return SCSCP_sc_xmlnodereadOMEstr(stream, cursor, &r->cd, &r->symbol, &r->ownedmessage, status);
}
