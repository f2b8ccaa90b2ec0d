// gnuplot runs as a child with its standard input on a pipe; xmgrace reads its
// commands from a pipe whose descriptor is on its command line.
#include "programs/plot_programs.h"
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {
t_zlk_child* s_Gnuplot_Child = nullptr;
FILE* s_Gnuplot_File = nullptr;
// The bytes sent since the last line feed: a line ends gnuplot when one of its
// statements is exit or quit.
std::string s_Gnuplot_Line;
t_zlk_child* s_Grace_Pid = nullptr;
FILE* s_Grace_File = nullptr;

// After "exit" the program finishes what it was given (a picture being
// written) before the record is released; it is killed only if it lingers.
void closeandwait(t_zlk_child* child, FILE* f) {
  (void)fclose(f);
  for (int waited = 0; waited < 3000 && zlk_childisrunning(child); waited += 10) zlk_millisleep(10);
  zlk_stopchild(child, nullptr, nullptr, nullptr);
}

void gnuplot_forget() {
  zlk_stopchild(s_Gnuplot_Child, s_Gnuplot_File, nullptr, nullptr);
  s_Gnuplot_Child = nullptr;
  s_Gnuplot_File = nullptr;
  s_Gnuplot_Line.clear();
}

// Whether a statement of the line is gnuplot's exit or quit (abbreviated as
// gnuplot allows: "ex", "q" and longer), outside quotes and comments.
bool gnuplot_endsprogram(const std::string& line) {
  static const char* const words[] = {"ex", "exi", "exit", "q", "qu", "qui", "quit"};
  size_t k = 0;
  for (;;) {
    while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
    size_t w = k;
    while (w < line.size() && isalpha((unsigned char)line[w])) ++w;
    const std::string word = line.substr(k, w - k);
    const bool ended = w == line.size() || !isalnum((unsigned char)line[w]);
    for (const char* e : words)
      if (ended && word == e) return true;
    // on to the next statement
    char quote = 0;
    for (k = w; k < line.size(); ++k) {
      const char c = line[k];
      if (quote != 0) {
        if (c == '\\' && quote == '"') ++k;
        else if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == '#') {
        return false;
      } else if (c == ';') {
        break;
      }
    }
    if (k >= line.size()) return false;
    ++k;
  }
}

void grace_forget() {
  zlk_stopchild(s_Grace_Pid, s_Grace_File, nullptr, nullptr);
  s_Grace_Pid = nullptr;
  s_Grace_File = nullptr;
}

// 0, or the system's error number when the program cannot start.
int gnuplot_start(const char* program) {
  t_zlk_child* child = nullptr;
  FILE* in = nullptr;
  if (const int code = zlk_runchild(program, &child, &in, nullptr, nullptr); code != 0) return code;
  s_Gnuplot_Child = child;
  s_Gnuplot_File = in;
  s_Gnuplot_Line.clear();
  return 0;
}
}  // namespace

bool GnuplotIsRunning() {
  if (s_Gnuplot_Child == nullptr) return false;
  if (zlk_childisrunning(s_Gnuplot_Child)) return true;
  // it ended (an "exit" typed in a block): the next command starts it again
  gnuplot_forget();
  return false;
}

bool GnuplotLaunchApplication() {
  if (GnuplotIsRunning()) return true;
  const char* path = zlk_gnuplot_getpath();
  if (path != nullptr && gnuplot_start(path) == 0) return true;
  // the reason is the one of the last program tried
  const int code = gnuplot_start("gnuplot");
  if (code == 0) return true;
  zlk_runerror(194, strerror(code > 0 ? code : EIO));
  return false;
}

bool GnuplotExecuteCommand(const char* text, size_t length, char* reply, size_t replysize) {
  if (replysize > 0 && reply != nullptr) reply[0] = '\0';
  if (!GnuplotIsRunning()) {
    zlk_runerror(197);
    return false;
  }
  if (length > 0 && fwrite(text, 1, length, s_Gnuplot_File) != length) {
    zlk_runerror(197);
    gnuplot_forget();
    return false;
  }
  if (fflush(s_Gnuplot_File) != 0) {
    zlk_runerror(197);
    gnuplot_forget();
    return false;
  }
  // A line that ends gnuplot: it is waited for, so that the next command
  // starts it again rather than write to a program that is going away.
  s_Gnuplot_Line.append(text, length);
  for (size_t end; (end = s_Gnuplot_Line.find('\n')) != std::string::npos;) {
    const bool ends = gnuplot_endsprogram(s_Gnuplot_Line.substr(0, end));
    s_Gnuplot_Line.erase(0, end + 1);
    if (ends) {
      closeandwait(s_Gnuplot_Child, s_Gnuplot_File);
      s_Gnuplot_Child = nullptr;
      s_Gnuplot_File = nullptr;
      s_Gnuplot_Line.clear();
      break;
    }
  }
  return true;
}

void GnuplotQuitApplication() {
  if (s_Gnuplot_Child == nullptr) return;
  if (GnuplotIsRunning()) {
    static const char bye[] = "exit\n";
    if (fwrite(bye, 1, sizeof bye - 1, s_Gnuplot_File) == sizeof bye - 1) (void)fflush(s_Gnuplot_File);
  }
  closeandwait(s_Gnuplot_Child, s_Gnuplot_File);
  s_Gnuplot_Child = nullptr;
  s_Gnuplot_File = nullptr;
  s_Gnuplot_Line.clear();
}

bool GraceIsRunning() { return s_Grace_File != nullptr; }

bool GraceLaunchApplication() {
  if (GraceIsRunning()) return true;
  int fds[2];
  // the child keeps only the read end, so that it sees the end of the commands
  if (pipe(fds) != 0 || fcntl(fds[1], F_SETFD, FD_CLOEXEC) != 0) {
    zlk_runerror(162, strerror(errno != 0 ? errno : EIO));
    return false;
  }
  const char* path = zlk_grace_getpath();
  const std::string cmd = std::string(path != nullptr ? path : "xmgrace") + " -nosafe -dpipe " +
                          std::to_string(fds[0]) + " -noask";
  t_zlk_child* child = nullptr;
  if (const int code = zlk_runsimplechild(cmd.c_str(), &child, fds[0]); code != 0) {
    close(fds[0]);
    close(fds[1]);
    zlk_runerror(162, strerror(code > 0 ? code : EIO));
    return false;
  }
  close(fds[0]);
  FILE* f = fdopen(fds[1], "w");
  if (f == nullptr) {
    const int code = errno != 0 ? errno : EIO;
    close(fds[1]);
    zlk_stopchild(child, nullptr, nullptr, nullptr);
    zlk_runerror(162, strerror(code));
    return false;
  }
  s_Grace_Pid = child;
  s_Grace_File = f;
  return true;
}

bool GraceExecuteCommand(const char* text, size_t length, char* reply, size_t replysize) {
  if (replysize > 0 && reply != nullptr) reply[0] = '\0';
  if (!GraceIsRunning()) {
    zlk_runerror(159);
    return false;
  }
  if ((length > 0 && fwrite(text, 1, length, s_Grace_File) != length) || fflush(s_Grace_File) != 0) {
    zlk_runerror(159);
    grace_forget();
    return false;
  }
  return true;
}

void GraceQuitApplication() {
  if (!GraceIsRunning()) return;
  static const char bye[] = "exit\n";
  if (fwrite(bye, 1, sizeof bye - 1, s_Grace_File) == sizeof bye - 1) (void)fflush(s_Grace_File);
  closeandwait(s_Grace_Pid, s_Grace_File);
  s_Grace_Pid = nullptr;
  s_Grace_File = nullptr;
}
