/*
 * Fills, copies, releases and words the status record that operations leave their failure in.
 * Errors funnel through SCSCP_status_seterror, which empties the record before storing a new code,
 * so a record holds one failure at a time. Only a remote failure (SCSCP_STATUS_EXECFAILED) owns
 * heap texts; a reason is a borrowed static pointer. The setters, the clear and the copy accept a
 * null record and do nothing with it.
 */
#include "scscp/protocol/scscp_status.h"
#include "scscp/protocol/scscp_stream.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Codes -3 and -31 have no row because SCSCP_status_strerror answers them from the record itself
// before it searches here.
const struct {
  int code;
  const char* text;
} s_texts[] = {
    {0, "Success"},
    {-1, "The object client passed to the function is NULL"},
    {-2, "Not enough memory"},
    {-4, "The call options passed to the function is NULL"},
    {-5, "The return options passed to the function is NULL"},
    {-6, "The object server passed to the function is NULL"},
    {-7, "The object stream passed to the function is NULL"},
    {-8, "The interrupt message '<?scscp cancel ?> was received"},
    {-9, "The interrupt message '<?scscp quit ?> was received"},
    {-10, "The procedure call has no call identifier (call_id)"},
    {-11, "The return type isn't defined in the options"},
    {-20, " The runtime usage isn't available in the procedure return message"},
    {-21, "The memory usage isn't available in the procedure return message"},
    {-22, "The runtime limit usage isn't available in the procedure call message"},
    {-23, "The min memory isn't available in the procedure call message"},
    {-24, "The max memory isn't available in the procedure call message"},
    {-25, "The debug level isn't available in the procedure call message"},
    {-26, "The return type isn't available in the procedure call message"},
    {-27, "The information message isn't available in the procedure return message"},
    {-30, "The version negotiation fails"},
    {-32, "The OpenMath expression isn't valid"},
};

const char s_execformat[] = "Remote execution failed. Reason : cd='%s' name='%s' message='%s'\n";

// Allocates with a null status so that a failed allocation does not reset the record being filled;
// the caller checks for null.
char* copy(const char* s) {
  if (!s) s = "";
  const size_t n = strlen(s) + 1;
  char* d = static_cast<char*>(SCSCP_malloc(n, nullptr));
  if (d) memcpy(d, s, n);
  return d;
}

}  // namespace

// A record must start from this value: SCSCP_status_clear reads the code and, on -31, frees the
// four pointers.
SCSCP_status SCSCP_status_getinitializer() { return SCSCP_status{0, nullptr, nullptr, nullptr, nullptr, 0, nullptr}; }

void SCSCP_status_clear(SCSCP_status* status) {
  if (!status) return;
  if (status->code == SCSCP_STATUS_EXECFAILED) {
    free(status->cd);
    free(status->symbol);
    free(status->message);
    free(status->text);
  }
  *status = SCSCP_status_getinitializer();
}

void SCSCP_status_seterror(SCSCP_status* status, int code) {
  if (!status) return;
  // errno is read before anything else can change it
  const int errnum = errno;
  SCSCP_status_clear(status);
  status->code = code;
  if (code == SCSCP_STATUS_ERRNO) status->errnum = errnum;
}

void SCSCP_status_setreason(SCSCP_status* status, const char* reason) {
  SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
  if (status) status->reason = reason;
}

// A reason text rules out a timeout, since SCSCP_status_setreason also stores whatever errno
// happened to hold.
bool SCSCP_status_istimeout(const SCSCP_status* status) {
  return status && status->code == SCSCP_STATUS_ERRNO && !status->reason && status->errnum == ETIMEDOUT;
}

void SCSCP_status_setexecfailed(SCSCP_status* status, const char* cd, const char* symbol, const char* message) {
  SCSCP_status_seterror(status, SCSCP_STATUS_EXECFAILED);
  if (!status) return;
  if (!cd) cd = "";
  if (!symbol) symbol = "";
  if (!message) message = "";
  status->cd = copy(cd);
  status->symbol = copy(symbol);
  status->message = copy(message);
  // The format's size already counts its NUL and the six characters of the three %s, so the text
  // is never cut.
  const size_t n = strlen(cd) + strlen(symbol) + strlen(message) + sizeof s_execformat + 2;
  status->text = static_cast<char*>(SCSCP_malloc(n, nullptr));
  if (status->text) snprintf(status->text, n, s_execformat, cd, symbol, message);
  // The code is still -31 here, so seterror's clear frees the copies that did succeed before the
  // record turns into ENOMEM.
  if (!status->cd || !status->symbol || !status->message || !status->text) {
    errno = ENOMEM;
    SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
  }
}

void SCSCP_status_copy(SCSCP_status* destination, const SCSCP_status* source) {
  // Copying a record onto itself must stop here, as the clear below would destroy the source.
  if (!destination || !source || destination == source) return;
  SCSCP_status_clear(destination);
  if (source->code != SCSCP_STATUS_EXECFAILED) {
    destination->code = source->code;
    destination->errnum = source->errnum;
    destination->reason = source->reason;
    return;
  }
  SCSCP_status_setexecfailed(destination, source->cd, source->symbol, source->message);
}

// The result may point into the record, so it lasts only until the record is next changed or
// cleared.
const char* SCSCP_status_strerror(const SCSCP_status* status) {
  if (!status) return "";
  if (status->code == SCSCP_STATUS_EXECFAILED) return status->text ? status->text : "";
  if (status->code == SCSCP_STATUS_ERRNO) return status->reason ? status->reason : strerror(status->errnum);
  for (const auto& t : s_texts)
    if (t.code == status->code) return t.text;
  return "";
}
