// The embedding header's entries for a host of distributed loops
// (startup/zelk.h): the manager, the portions a node runs for another, and
// their iteration messages read and written through the kernel's own SCSCP
// streams, which a memory file carries as bytes.
#include <sys/mman.h>
#include <unistd.h>
#include <cerrno>

#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "language/frontend/tree_object.h"
#include "language/interp/omp_distribute.h"
#include "numeric/arrays/arrays.h"
#include "numeric/vectors/vectors.h"
#include "parallel/velta.h"
#include "parallel/veltadist.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "scscp/om_registry.h"
#include "scscp/protocol/scscp_client.h"
#include "scscp/protocol/scscp_msg.h"
#include "scscp/protocol/scscp_read.h"
#include "scscp/protocol/scscp_stream.h"
#include "series/values/values.h"
#include "startup/zelk.h"

bool zelk_dist_start(t_cctx* cctx, int32_t node, int32_t count, VELTA_dist_comm& comm) {
  if (VELTA_LocalThreadManager* local = VELTA_LocalThreadManager::getlocalmanager()) local->ensurestarted();
  return VELTA_dist_init(cctx, node, count, comm);
}

void zelk_dist_setlost(int32_t node) {
  if (VELTA_DistributedThreadManager* m = VELTA_DistributedThreadManager::getinstance()) m->setlost(node);
}

void zelk_dist_help() {
  if (VELTA_DistributedThreadManager::getinstance()) VELTA_DistributedThreadManager::idlesteal(VELTA_getindexcpu());
}

void zelk_dist_reportdeath(t_cctx* cctx, int32_t node) {
  // An error is shown only while none is: the loop's own 505 comes when its
  // runners see the failed portions, so 781 leaves the flag as it found it.
  const int was = zlk_errorflag();
  zlk_runerror(cctx, 781, int(node));
  if (!was) zlk_seterrorflag(0);
}

namespace {

// A portion stolen from another node: its iteration message, run here.
class t_embed_portion : public VELTA_dist_task {
 public:
  t_embed_portion(int64_t id, int32_t from, std::vector<char>&& message, const zelk_dist_runner& runner)
      : m_id(id), m_from(from), m_message(std::move(message)), m_runner(runner) {}
  bool run_remote(void* userdata) override { return m_runner && m_runner(m_message, userdata, m_from); }
  int64_t getid() const { return m_id; }

 private:
  int64_t m_id;
  int32_t m_from;
  std::vector<char> m_message;
  zelk_dist_runner m_runner;
};

// Vectors of these kinds travel with every element exact.
bool embed_isvector(int flag) {
  return flag == IDF_VECDBL || flag == IDF_VECZDBL || flag == IDF_VECQUAD || flag == IDF_VECZQUAD;
}

// The values of the read globals of an iteration message (and the elements
// of arrays), by type flag: arrays with their shape, machine vectors with
// their values, numbers and series through the kernel's OpenMath readers,
// the rest through their type's own reader. A new object, or null after a
// numbered error.
t_idcommon* embed_readvalue(t_cctx* cctx, int flag, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor) {
  if (flag == IDF_TABLEAU) return tableau_import_openmath_shape(cctx, stream, cursor, embed_readvalue);
  if (embed_isvector(flag)) return vecnum_import_openmath_values(cctx, flag, stream, cursor);
  if (flag != IDF_SERIE && flag != IDF_CONSTANTE) return tree_object_import_openmath(cctx, flag, stream, cursor);
  coef c = coef_zero();
  bool ok = zlk_coef_import_openmath(cctx, stream, cursor, c);
  // a constant is a number: a polynomial read for one is refused
  if (ok && flag == IDF_CONSTANTE && (c.flag == BH_POLY || c.flag == BH_POLP)) ok = false;
  if (!ok) {
    if (!zlk_iszero(c)) annulcoef(&c);
    zlk_runerror(516, "import_openmath", zlk_kindword(flag == IDF_SERIE ? "SERIE" : "CONST"));
    return nullptr;
  }
  t_coef_owned held(c);
  if (flag == IDF_CONSTANTE) return new t_constante(nullptr, held.take());
  return new t_serie(nullptr, held.take(), 0, 0);
}

// Their writer: arrays keep their shape, vectors their values, every other
// value its own form.
int embed_writevalue(t_cctx* cctx, SCSCP_stFileclient** stream, const t_idcommon* value) {
  if (value->getFlag() == IDF_TABLEAU)
    return tableau_export_openmath_shape(cctx, stream, static_cast<const t_tableau*>(value), embed_writevalue);
  if (embed_isvector(value->getFlag()))
    return vecnum_export_openmath_values(cctx, stream, static_cast<const t_vecnum*>(value));
  return value->Vexport_openmath(cctx, stream);
}

}  // namespace

VELTA_dist_task* zelk_dist_newportion(int64_t id, int32_t from, std::vector<char>&& message,
                                      const zelk_dist_runner& runner) {
  return new t_embed_portion(id, from, std::move(message), runner);
}

std::vector<uint64_t> zelk_dist_held(int32_t from) { return tree_omp_distribute_held(from); }

int64_t zelk_dist_portionid(const VELTA_dist_task* portion) {
  return static_cast<const t_embed_portion*>(portion)->getid();
}

void zelk_dist_freeportion(VELTA_dist_task* portion) { delete static_cast<t_embed_portion*>(portion); }

bool zelk_dist_writeportion(VELTA_dist_task* task, bool& sent, bool& done, std::vector<char>& message,
                            const std::vector<uint64_t>* held, int64_t* values) {
  sent = false;
  if (values) *values = 0;
  done = false;  // without a channel nothing is taken; the next request tries again
  const int fd = memfd_create("zelkmpi", MFD_CLOEXEC);
  if (fd < 0) return false;
  SCSCP_stFileclient* stream = nullptr;
  SCSCP_status status = SCSCP_status_getinitializer();
  // binary OpenMath: the most compact form of the values
  bool ok = SCSCP_sc_init(&stream, &status, "1.3", nullptr) != 0 &&
            SCSCP_sc_set_encodingtype(&stream, SCSCP_encodingtype_Binary, &status) != 0;
  if (ok) {
    SCSCP_fileio_setfile(&stream->write, fd, 0);
    t_omp_channel channel{stream, embed_writevalue, held};
    sent = task->run_dist(&channel, done);
    if (values) *values = sent ? channel.values : 0;
    SCSCP_fileio_setfile(&stream->write, -1, 0);
    SCSCP_sc_clear(&stream, nullptr);
  }
  SCSCP_status_clear(&status);
  if (ok && sent) {
    const off_t size = lseek(fd, 0, SEEK_END);
    ok = size >= 0 && lseek(fd, 0, SEEK_SET) == 0;
    if (ok) message.resize(size_t(size));
    for (size_t got = 0; ok && got < message.size();) {
      const ssize_t n = read(fd, message.data() + got, message.size() - got);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) got += size_t(n);
    }
  }
  close(fd);
  return ok;
}

bool zelk_dist_runmessage(const std::vector<char>& message, t_cctx* parent,
                          const std::function<bool(int32_t value)>& before, int32_t from) {
  const int fd = memfd_create("zelkmpi", MFD_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t put = 0; ok && put < message.size();) {
    const ssize_t n = write(fd, message.data() + put, message.size() - put);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) put += size_t(n);
  }
  ok = ok && lseek(fd, 0, SEEK_SET) == 0;
  SCSCP_stFileclient* stream = nullptr;
  SCSCP_status status = SCSCP_status_getinitializer();
  if (ok) ok = SCSCP_sc_init(&stream, &status, "1.3", nullptr) != 0;
  if (ok) {
    SCSCP_fileio_setfile(&stream->read, fd, 0);
    SCSCP_msgtype kind = SCSCP_msgtype_ProcedureCall;
    SCSCP_returnoptions* options = nullptr;
    SCSCP_omnode_t* content = nullptr;
    ok = SCSCP_ro_init(&options, nullptr) && SCSCP_sc_callrecvheader(&stream, &options, &kind, &status) &&
         kind == SCSCP_msgtype_ProcedureCompleted && (content = SCSCP_sc_getxmlnode(&stream, &status)) != nullptr;
    ok = ok && tree_omp_distribute_runmessage(parent, &stream, content, embed_readvalue, from, before);
    SCSCP_ro_clear(&options, nullptr);
    SCSCP_fileio_setfile(&stream->read, -1, 0);
    SCSCP_sc_clear(&stream, nullptr);
  }
  SCSCP_status_clear(&status);
  close(fd);
  return ok;
}
