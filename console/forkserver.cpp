#include "forkserver.h"

#ifdef ZELK_FAILALLOC
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A session's folder and environment: far more than a sweep's few names.
constexpr size_t k_request_bytes = 64 << 10;
char s_request[k_request_bytes + 1];

[[noreturn]] void server_fails(const char* what) {
  fprintf(stderr, "zelk fork server: %s%s%s\n", what, errno ? ": " : "", errno ? strerror(errno) : "");
  _exit(2);
}

// A child forked over threads would lack them: the server must be the only
// thread of its process, as it is before main starts any.
bool only_thread() {
  FILE* f = fopen("/proc/self/stat", "r");
  if (!f) return false;
  char line[1024];
  const bool read = fgets(line, sizeof line, f) != nullptr;
  fclose(f);
  // the fields after the command's name, which ends with the last ')'
  const char* p = read ? strrchr(line, ')') : nullptr;
  if (!p) return false;
  int field = 2;
  for (; *p && field < 20; ++p)
    if (*p == ' ') ++field;
  return field == 20 && atoi(p) == 1;
}

bool send_int(int sock, int value) {
  ssize_t n;
  do n = send(sock, &value, sizeof value, MSG_NOSIGNAL);
  while (n < 0 && errno == EINTR);
  return n == (ssize_t)sizeof value;
}

// The session's streams, folder and environment, in the child; on a failure
// the session's error stream says why and the child ends with 127.
void become_session(int sock, const int fds[3], size_t length) {
  close(sock);
  for (int k = 0; k < 3; ++k)
    if (dup2(fds[k], k) < 0) _exit(127);
  for (int k = 0; k < 3; ++k)
    if (fds[k] > 2) close(fds[k]);
  const char* folder = s_request;
  if (chdir(folder) != 0) {
    fprintf(stderr, "zelk fork server: the folder %s: %s\n", folder, strerror(errno));
    _exit(127);
  }
  clearenv();
  for (size_t at = strlen(folder) + 1; at < length; at += strlen(s_request + at) + 1)
    if (s_request[at] && putenv(s_request + at) != 0) _exit(127);
}

}  // namespace

void console_forkserver() {
  const char* given = getenv("ZELK_FORK_SERVER");
  if (!given) return;
  char* end = nullptr;
  errno = 0;
  const long fd = strtol(given, &end, 10);
  if (errno || end == given || *end || fd < 3 || fd > 1 << 20) server_fails("ZELK_FORK_SERVER is not a socket's number");
  const int sock = (int)fd;
  if (!only_thread()) server_fails("another thread runs beside the server");
  for (;;) {
    struct iovec io = {s_request, k_request_bytes};
    union {
      char bytes[CMSG_SPACE(3 * sizeof(int))];
      struct cmsghdr align;
    } control;
    struct msghdr m = {};
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    m.msg_control = control.bytes;
    m.msg_controllen = sizeof control.bytes;
    ssize_t n;
    do n = recvmsg(sock, &m, MSG_CMSG_CLOEXEC);
    while (n < 0 && errno == EINTR);
    if (n == 0) _exit(0);  // the sweep closed its end
    if (n < 0) server_fails("the request could not be read");
    errno = 0;
    struct cmsghdr* c = CMSG_FIRSTHDR(&m);
    if ((m.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) || !c || c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS ||
        c->cmsg_len != CMSG_LEN(3 * sizeof(int)))
      server_fails("a request without its three streams, or too long");
    int fds[3];
    memcpy(fds, CMSG_DATA(c), sizeof fds);
    s_request[n] = '\0';
    if (n == 0 || s_request[n - 1] != '\0') server_fails("a request that does not end with a null byte");
    const pid_t child = fork();
    if (child == 0) {
      become_session(sock, fds, (size_t)n);
      return;
    }
    for (int k = 0; k < 3; ++k) close(fds[k]);
    if (child < 0) server_fails("no child could be made");
    int status = 0;
    if (!send_int(sock, (int)child)) server_fails("the child's number could not be sent");
    pid_t w;
    do w = waitpid(child, &status, 0);
    while (w < 0 && errno == EINTR);
    if (w != child) server_fails("the child could not be waited for");
    if (!send_int(sock, status)) server_fails("the child's status could not be sent");
  }
}
#endif
