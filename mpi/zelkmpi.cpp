// zelkmpi: the kernel as one MPI rank per node. Rank 0 runs the script and
// prints; the other ranks run the iterations of distributed loops that they
// steal from it, until rank 0 ends. Started outside MPI as
// "zelkmpi -np N script.t", it launches itself under mpirun and ends with
// rank 0's status.
#include <fcntl.h>
#include <mpi.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "mpicomm.h"
#include "startup/zelk.h"

namespace {

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// ---------------------------------------------------------------- trace

int s_tracefd = -1;
int s_rank = 0;

void trace(const std::string& line) {
  if (s_tracefd < 0) return;
  const std::string text = line + "\n";
  if (write(s_tracefd, text.data(), text.size()) != ssize_t(text.size())) {
    // a trace that cannot be written is only a test's loss
  }
}

// ---------------------------------------------------------------- MPI transport

class t_mpi_link : public t_zelkmpi_transport {
 public:
  bool send(int rank, int tag, const std::vector<char>& bytes) override {
    t_calling calling(*this);
    if (!calling.admitted) return false;
    if (tag == ZELKMPI_HEARTBEAT) {
      // never waited for: the receiving thread sends them, and must go on
      // receiving whatever became of the peer
      static char none;
      MPI_Request request;
      if (MPI_Isend(&none, 0, MPI_BYTE, rank, tag, MPI_COMM_WORLD, &request) != MPI_SUCCESS) return false;
      MPI_Request_free(&request);
      return true;
    }
    // the bytes live until the send completes, or for ever when it never does
    auto* copy = new std::vector<char>(bytes);
    MPI_Request request;
    if (MPI_Isend(copy->data(), int(copy->size()), MPI_BYTE, rank, tag, MPI_COMM_WORLD, &request) != MPI_SUCCESS) {
      delete copy;
      return false;
    }
    // A send to a rank that has died may never complete: it is given up after
    // the silence bound, so that no thread waits for ever.
    const int64_t until = now_ms() + ZELKMPI_SILENCE_MS;
    for (;;) {
      int finished = 0;
      if (MPI_Test(&request, &finished, MPI_STATUS_IGNORE) != MPI_SUCCESS) return false;
      if (finished) {
        delete copy;
        return true;
      }
      if (m_stopped.load() || (m_comm && m_comm->isdead(rank)) || now_ms() > until) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  // Once it returns no thread is inside an MPI call of the link, nor enters
  // one: the end of MPI may follow. A send under way sees the stop at its next
  // test and gives up.
  void stop() {
    m_stopped.store(true);
    while (m_calling.load() != 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  bool stopped() const { return m_stopped.load(); }
  t_zelkmpi_comm* m_comm = nullptr;

 private:
  // A sender counts itself in before it tests the stop, the stop is set before
  // the count is read: either the sender sees the stop or the stop waits.
  struct t_calling {
    explicit t_calling(t_mpi_link& link) : m_link(link) {
      m_link.m_calling.fetch_add(1);
      admitted = !m_link.m_stopped.load();
    }
    ~t_calling() { m_link.m_calling.fetch_sub(1); }
    t_calling(const t_calling&) = delete;
    t_calling& operator=(const t_calling&) = delete;
    bool admitted = false;
    t_mpi_link& m_link;
  };
  std::atomic<bool> m_stopped{false};
  std::atomic<int> m_calling{0};
};

// Receives every message, keeps the heartbeat, until the link stops.
void receive_loop(t_mpi_link* link, t_zelkmpi_comm* comm) {
  std::vector<char> bytes;
  while (!link->stopped()) {
    int flag = 0;
    MPI_Message message;
    MPI_Status status;
    if (MPI_Improbe(MPI_ANY_SOURCE, MPI_ANY_TAG, MPI_COMM_WORLD, &flag, &message, &status) == MPI_SUCCESS && flag) {
      int count = 0;
      MPI_Get_count(&status, MPI_BYTE, &count);
      bytes.resize(size_t(count > 0 ? count : 0));
      if (MPI_Mrecv(bytes.data(), count, MPI_BYTE, &message, MPI_STATUS_IGNORE) == MPI_SUCCESS)
        comm->receive(status.MPI_SOURCE, status.MPI_TAG, bytes);
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    comm->tick(now_ms());
  }
}

// ---------------------------------------------------------------- the running of a stolen iteration

t_cctx* s_cctx = nullptr;
std::atomic<int> s_running{0};
std::atomic<bool> s_failfirst{false};  // ZELKMPI_FAIL_FIRST: the first stolen iteration fails (tests)

bool run_message(const std::vector<char>& message, void* userdata, int32_t from) {
  auto* parent = static_cast<t_cctx*>(userdata);
  s_running.fetch_add(1);
  const bool ok = zelk_dist_runmessage(
      message, parent,
      [](int32_t value) {
        trace("rank " + std::to_string(s_rank) + " ran " + std::to_string(value));
        return !s_failfirst.exchange(false);
      },
      from);
  // the error flag is the process's: the last iteration to end clears it
  if (s_running.fetch_sub(1) == 1) zelk_seterrorflag(0);
  return ok;
}

// ---------------------------------------------------------------- the rank

t_mpi_link s_link;
t_zelkmpi_comm* s_comm = nullptr;
int s_size = 1;

// Before the start files: the manager's kind of loop is chosen when a
// procedure is defined.
void start_manager(t_cctx* cctx) {
  s_cctx = cctx;
  if (s_size <= 1) return;  // one node: loops run in shared memory
  if (!zelk_dist_start(cctx, s_rank, s_size, *s_comm))
    fprintf(stderr, "zelkmpi: rank %d: the thread of the distributed manager cannot be created\n", s_rank);
}

struct t_kernelargs {
  const char* script;
  int status;
};

void* run_kernel(void* p) {
  auto* a = static_cast<t_kernelargs*>(p);
  zelk_finddir(nullptr);
  zlk_sethostinit(start_manager);
  t_cctx* cctx = inizelk();
  if (s_rank != 0) {
    // Serves steals until rank 0 has ended (or is gone, which ends this
    // rank). This thread is one of the workers the processor count allows:
    // it runs portions too, or the rank would run one loop value fewer at a
    // time than rank 0.
    while (!s_comm->exitrequested()) {
      zelk_dist_help();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    a->status = ZELK_EXIT_SUCCESS;
    return nullptr;
  }
  a->status = zelk_runprogram(cctx, a->script);
  if (!zlk_closefiles()) a->status = ZELK_EXIT_OUTPUTLOST;
  return nullptr;
}

int finish_output(int status) {
  const bool out = fflush(stdout) == 0 && !ferror(stdout);
  const bool err = fflush(stderr) == 0 && !ferror(stderr);
  return out && err ? status : ZELK_EXIT_OUTPUTLOST;
}

int run_rank(const char* script) {
  int provided = 0;
  if (MPI_Init_thread(nullptr, nullptr, MPI_THREAD_MULTIPLE, &provided) != MPI_SUCCESS) {
    fprintf(stderr, "zelkmpi: MPI cannot be started\n");
    return ZELK_EXIT_FAILED;
  }
  MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN);
  if (provided < MPI_THREAD_MULTIPLE) {
    fprintf(stderr, "zelkmpi: the MPI library does not let several threads call it at once\n");
    MPI_Finalize();
    return ZELK_EXIT_FAILED;
  }
  MPI_Comm_rank(MPI_COMM_WORLD, &s_rank);
  MPI_Comm_size(MPI_COMM_WORLD, &s_size);
  if (const char* path = getenv("ZELKMPI_TRACE")) {
    s_tracefd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    const char* pml = getenv("OMPI_MCA_pml");
    trace("rank " + std::to_string(s_rank) + " pid " + std::to_string(getpid()) + " pml " + (pml ? pml : "-"));
  }
  if (getenv("ZELKMPI_FAIL_FIRST")) s_failfirst.store(true);
  if (s_rank != 0) {
    // only rank 0 prints
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (sink >= 0) dup2(sink, STDOUT_FILENO);
  }
  s_comm = new t_zelkmpi_comm(s_rank, s_size, s_link, now_ms());
  s_link.m_comm = s_comm;
  s_comm->runner = run_message;
  s_comm->onlost = [](int rank) {
    zelk_dist_setlost(rank);
    if (rank == 0 && s_rank != 0) _exit(ZELK_EXIT_FAILED);  // the master stopped answering
  };
  s_comm->ondeath = [](int rank) {
    if (s_cctx) zelk_dist_reportdeath(s_cctx, rank);
  };
  // The kernel runs on a thread with a large stack, as in the console; the
  // signals go to it, where its handlers expect them.
  t_kernelargs args{script, 0};
  pthread_attr_t attr;
  pthread_t kernel;
  std::thread receiver;
  if (pthread_attr_init(&attr) == 0 && pthread_attr_setstacksize(&attr, size_t(1) << 30) == 0 &&
      pthread_create(&kernel, &attr, run_kernel, &args) == 0) {
    pthread_attr_destroy(&attr);
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    if (s_size > 1) receiver = std::thread(receive_loop, &s_link, s_comm);
    pthread_join(kernel, nullptr);
  } else {
    if (s_size > 1) receiver = std::thread(receive_loop, &s_link, s_comm);
    run_kernel(&args);
  }
  const int status = finish_output(args.status);
  if (s_rank == 0) {
    trace("rank 0 finished " + std::to_string(s_comm->finished()));
    for (int r = 1; r < s_size; ++r)
      if (!s_comm->isdead(r)) s_link.send(r, ZELKMPI_EXIT, {});
    if (const char* path = getenv("ZELKMPI_STATUS")) {
      FILE* f = fopen(path, "w");
      const bool written = f && fprintf(f, "%d\n", status) > 0;
      if ((f && fclose(f) != 0) || !written)
        fprintf(stderr, "zelkmpi: the job's status cannot be written to %s: %s\n", path, strerror(errno));
    }
  }
  // from here on no MPI call but the end
  s_comm->stop();
  s_link.stop();
  if (receiver.joinable()) receiver.join();
  bool lost = false;
  for (int r = 0; r < s_size; ++r) lost = lost || s_comm->isdead(r);
  if (lost) {
    // the end of MPI waits for every rank, a dead one too
    fflush(nullptr);
    _exit(status);
  }
  // nor does a rank dying at this moment keep the others waiting for ever
  std::thread([status] {
    std::this_thread::sleep_for(std::chrono::milliseconds(ZELKMPI_SILENCE_MS));
    fflush(nullptr);
    _exit(status);
  }).detach();
  MPI_Finalize();
  // The kernel's threads (its workers, the distributed manager, the signal
  // waiter) run to the end of the process: it ends here, its output written,
  // and no static destructor runs under them.
  fflush(nullptr);
  _exit(status);
}

// ---------------------------------------------------------------- the launcher

// The launcher's signals go on to mpirun, which ends the ranks: a launcher
// stopped by its caller leaves no job behind.
volatile sig_atomic_t s_mpirun = 0;
void forward(int sig) {
  if (s_mpirun > 0) kill(pid_t(s_mpirun), sig);
}

bool under_mpirun() { return getenv("OMPI_COMM_WORLD_SIZE") || getenv("PMI_SIZE") || getenv("PMIX_RANK"); }

int launch(int count, const char* script) {
  char path[] = "/tmp/zelkmpi_statusXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    fprintf(stderr, "zelkmpi: no file for the job's status can be made: %s\n", strerror(errno));
    return ZELK_EXIT_FAILED;
  }
  close(fd);
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    unlink(path);
    fprintf(stderr, "zelkmpi: the program's own path cannot be read\n");
    return ZELK_EXIT_FAILED;
  }
  self[n] = 0;
  const std::string ranks = std::to_string(count);
  // A rank runs a worker per processor: Open MPI's default binding of a
  // small job, one core per rank, would leave them a single core.
  std::vector<std::string> argv = {"mpirun", "--enable-recovery", "--bind-to", "none", "-np", ranks};
  const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
  if (count > cpus) argv.push_back("--oversubscribe");
  argv.push_back(self);
  if (script) argv.push_back(script);
  std::vector<char*> args;
  for (auto& s : argv) args.push_back(s.data());
  args.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    unlink(path);
    fprintf(stderr, "zelkmpi: mpirun cannot be started: %s\n", strerror(errno));
    return ZELK_EXIT_FAILED;
  }
  if (child == 0) {
    setenv("ZELKMPI_STATUS", path, 1);
    // The ranks of a job started here share this host: Open MPI's layer for
    // messages over shared memory is taken at once. Left to choose, each rank
    // first tries the layers of network devices, which takes twice as long as
    // the rest of its start. A choice of the caller's is kept.
    setenv("OMPI_MCA_pml", "ob1", 0);
    execvp("mpirun", args.data());
    fprintf(stderr, "zelkmpi: mpirun cannot be started: %s\n", strerror(errno));
    _exit(127);
  }
  s_mpirun = child;
  struct sigaction on = {};
  on.sa_handler = forward;
  sigemptyset(&on.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &on, nullptr);
  int wstatus = 0;
  while (waitpid(child, &wstatus, 0) < 0 && errno == EINTR) {
  }
  // mpirun under recovery ends with 0 whatever the ranks did: rank 0 says
  int status = -1;
  if (FILE* f = fopen(path, "r")) {
    if (fscanf(f, "%d", &status) != 1) status = -1;
    fclose(f);
  }
  unlink(path);
  if (status >= 0) return status;
  fprintf(stderr, "zelkmpi: rank 0 ended without a status\n");
  return WIFEXITED(wstatus) && WEXITSTATUS(wstatus) != 0 ? WEXITSTATUS(wstatus) : ZELK_EXIT_FAILED;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && strcmp(argv[1], "-np") == 0 && !under_mpirun()) {
    char* end = nullptr;
    const long count = strtol(argv[2], &end, 10);
    if (!end || *end || count < 1 || count > 4096) {
      fprintf(stderr, "zelkmpi: -np needs a number of ranks from 1 to 4096\n");
      return ZELK_EXIT_FAILED;
    }
    return launch(int(count), argc > 3 ? argv[3] : nullptr);
  }
  return run_rank(argc > 1 ? argv[1] : nullptr);
}
