// The front end's logic: output buffer, history, catalogue, preferences,
// console document, error report and the texts of the run commands.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include "desk_commands.h"
#include "desk_document.h"
#include "desk_history.h"
#include "desk_msg.h"
#include "desk_preference.h"
#include "desk_report.h"
#include "desk_runner.h"
#include "desk_search.h"
#include "desk_syntax.h"
#include "desk_textfile.h"
#include "runtime/system/system.h"

namespace {

// mkdtemp writes the final name over the six X's, so the template must be a writable array and not
// a literal. The result is copied into a string before the array goes away, and a failure comes
// back as an empty string.
std::string tempdir() {
  char tmpl[] = "/tmp/zelkdeskXXXXXX";
  const char* d = mkdtemp(tmpl);
  return d ? d : "";
}

// Binary mode keeps CR LF pairs as they are on disk, which the line-end checks rely on. A file
// that cannot be opened reads as an empty string, so comparing with a non-empty text also proves
// that the file exists.
std::string readfile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// ---- output buffer ----

TEST(DeskOutputBuffer, PiecesEndAtLineFeedsOrAtTheData) {
  wxEvtHandler sink;
  ZelkOutputBuffer b(&sink);
  // A non-zero start shows that getstring sets the length itself, even when it returns null for an
  // empty buffer.
  size_t len = 1;
  EXPECT_EQ(b.getstring(&len), nullptr);
  EXPECT_EQ(len, 0u);
  b.addstring("abc");
  const char* p = b.getstring(&len);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p, len), "abc");
  // Reading "abc" above did not consume it: only release moves the read position. The next piece
  // therefore starts at the same place and grows to "abcde\n", 6 bytes, with "fg" left behind the
  // line feed.
  b.addstring("de\nfg");
  p = b.getstring(&len);
  EXPECT_EQ(std::string(p, len), "abcde\n");
  b.release(len);
  p = b.getstring(&len);
  EXPECT_EQ(std::string(p, len), "fg");
  b.release(len);
  // Once the last byte is released both positions return to 0, so the next text starts at the
  // front of the buffer again.
  EXPECT_EQ(b.readpos(), 0u);
  EXPECT_EQ(b.writepos(), 0u);
}

// The print event is posted once per change from empty to not empty.
TEST(DeskOutputBuffer, PrintEventOnlyWhenItStopsBeingEmpty) {
  struct t_counter : wxEvtHandler {
    int n = 0;
    void on(wxCommandEvent&) { ++n; }
  } sink;
  sink.Bind(wxEVT_ZELK_PRINTF, &t_counter::on, &sink);
  ZelkOutputBuffer b(&sink);
  b.addstring("a\n");
  b.addstring("b\n");
  // Posted events wait in the handler's queue until this call. Both strings were added before it,
  // and the second one found the buffer already filled, so one event arrives for the two.
  sink.ProcessPendingEvents();
  EXPECT_EQ(sink.n, 1);
  // The 4 bytes are "a\n" and "b\n" together. Releasing all of them empties the buffer, which is
  // what makes the next addstring post a second event.
  b.release(4);
  b.addstring("c\n");
  sink.ProcessPendingEvents();
  EXPECT_EQ(sink.n, 2);
}

// The buffer is filled to 100 bytes below its capacity and a second thread adds exactly 100 more.
// A text that would reach the capacity has to wait, and it waits for an empty buffer, not merely
// for enough room.
TEST(DeskOutputBuffer, FullWriterWaitsUntilEverythingIsReleased) {
  wxEvtHandler sink;
  ZelkOutputBuffer b(&sink);
  const std::string big(ZelkOutputBuffer::CAPACITY - 100, 'x');
  b.addstring(big.c_str());
  // Atomic because the writer thread sets it while the test thread reads it.
  std::atomic<bool> done{false};
  std::thread writer([&] {
    b.addstring(std::string(100, 'y').c_str());  // reaches the capacity exactly
    done = true;
  });
  // a partial release does not let it in
  b.release(10);
  // Gives the writer 200 ms to run on if the release of 10 bytes had let it in. A thread that
  // starts late cannot make the check below fail.
  usleep(200000);
  EXPECT_FALSE(done.load());
  size_t len = 0;
  // The remaining x's hold no line feed, so they come as one piece, and releasing it empties the
  // buffer. Without that, the join below would never return.
  b.getstring(&len);
  b.release(len);
  writer.join();
  EXPECT_TRUE(done.load());
  const char* p = b.getstring(&len);
  EXPECT_EQ(std::string(p, len), std::string(100, 'y'));
}

// ---- history ----

TEST(DeskHistory, OperationsAndSaveLoadRoundTrip) {
  const std::string dir = tempdir();
  const std::string path = dir + "/h.zelkdesk";
  idehistory_t* h = idehistory_init();
  // The second entry holds accented letters as UTF-8 bytes, to show that they pass through memory
  // and file unchanged. The third is a bare line feed and still counts as an entry.
  for (const char* l : {"a=1;\n", "b = \"\xc3\xa9t\xc3\xa9\";\n", "\n"}) idehistory(h, nullptr, IDEHIST_ENTER, l);
  EXPECT_EQ(idehistory(h, nullptr, IDEHIST_COUNT), 3);
  wxString e;
  EXPECT_EQ(idehistory(h, nullptr, IDEHIST_PREV, 1, &e), 0);
  EXPECT_EQ(e, "");  // a line of only its line feed is an empty entry
  // Positions count back from the newest entry, which is 1. With three entries, 4 lies beyond the
  // oldest and the call answers -1.
  EXPECT_EQ(idehistory(h, nullptr, IDEHIST_NEXT, 4, &e), -1);
  EXPECT_EQ(idehistory(h, nullptr, IDEHIST_SAVE, path.c_str()), 0);
  // The file lists the oldest entry first and ends each with CR LF, although they were entered
  // with a plain line feed. The empty entry keeps its own line, so the count survives loading.
  EXPECT_EQ(readfile(path), "a=1;\r\nb = \"\xc3\xa9t\xc3\xa9\";\r\n\r\n");
  idehistory_t* g = idehistory_init();
  idehistory(g, nullptr, IDEHIST_LOAD, path.c_str());
  ASSERT_EQ(idehistory(g, nullptr, IDEHIST_COUNT), 3);
  for (int i = 1; i <= 3; ++i) {
    wxString x, y;
    idehistory(h, nullptr, IDEHIST_NEXT, i, &x);
    idehistory(g, nullptr, IDEHIST_NEXT, i, &y);
    EXPECT_EQ(x, y) << i;
  }
  // An operation number that is not known answers -1, the same as a position out of range.
  EXPECT_EQ(idehistory(h, nullptr, 99), -1);
  // The caller owns what idehistory_init returns and has to delete it.
  delete h;
  delete g;
}

TEST(DeskHistory, SaveKeepsTheNewestEntries) {
  const std::string path = tempdir() + "/h.zelkdesk";
  idehistory_t* h = idehistory_init();
  // These entries come without a line feed, so the entry text does not depend on one being there.
  for (int i = 1; i <= 600; ++i) idehistory(h, nullptr, IDEHIST_ENTER, wxString::Format("x=%d;", i).c_str().AsChar());
  idehistory(h, nullptr, IDEHIST_SAVE, path.c_str());
  idehistory_t* g = idehistory_init();
  idehistory(g, nullptr, IDEHIST_LOAD, path.c_str());
  ASSERT_EQ(idehistory(g, nullptr, IDEHIST_COUNT), IDEHIST_SAVEMAX);
  wxString newest, oldest;
  idehistory(g, nullptr, IDEHIST_NEXT, 1, &newest);
  idehistory(g, nullptr, IDEHIST_NEXT, IDEHIST_SAVEMAX, &oldest);
  EXPECT_EQ(newest, "x=600;");
  // The file holds the last IDEHIST_SAVEMAX entries. With 600 entered and x=100 the oldest kept,
  // that is 600 - 100 + 1 = 501 lines, and the 99 before them are dropped.
  EXPECT_EQ(oldest, "x=100;");
  delete h;
  delete g;
}

// Load and save use one directory, under the user's data directory.
TEST(DeskHistory, OneDirectoryForLoadAndSave) {
  const std::string home = tempdir();
  // XDG_DATA_HOME goes before HOME when both are set, so it has to be out of the way for the check
  // of the path under HOME.
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", home.c_str(), 1);
  EXPECT_EQ(idehistorydir(false), wxString(home + "/.local/share/zelk/"));
  ideiniteditline();
  ideeditline* rec = idegeteditline();
  ASSERT_NE(rec, nullptr);
  ASSERT_NE(rec->histfn, nullptr);
  ASSERT_NE(rec->promptfn, nullptr);
  // The entry goes in through the record's own function and data, the way a line editor would add
  // it. iderun_savehistory takes no history argument, so this also shows that it saves the one
  // behind this record.
  rec->histfn(rec->histdata, rec, IDEHIST_ENTER, "c=3;\n");
  iderun_savehistory();
  const std::string file = home + "/.local/share/zelk/history.zelkdesk";
  // The temporary home began empty, so the file can only be here if the missing directories down
  // to zelk were created.
  EXPECT_EQ(readfile(file), "c=3;\r\n");
  const std::string xdg = tempdir() + "/data";
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  // The directory is worked out again at each save: changing the environment between two saves is
  // enough to move the file. The "data" directory does not exist beforehand either.
  iderun_savehistory();
  EXPECT_EQ(readfile(xdg + "/zelk/history.zelkdesk"), "c=3;\r\n");
  unsetenv("XDG_DATA_HOME");
}

// ---- catalogue ----

TEST(DeskCatalogue, FailedChangeKeepsTheOpenCatalogue) {
  zlk_findzelkdir(nullptr);
  wxString path;
  ASSERT_TRUE(idechangelocale("fr", &path)) << path;
  // Message 15 in French is the witness for the rest of the test: it must stay the same after a
  // failed change and differ after a successful one.
  const wxString file = idegetmsg(15);
  EXPECT_FALSE(file.empty());
  // The question is whether the wanted language differs from that of the open catalogue, so it is
  // false for "fr" and true for "en" here.
  EXPECT_FALSE(idelocalechanged("fr"));
  EXPECT_TRUE(idelocalechanged("en"));
  EXPECT_FALSE(idechangelocale("xx", &path));
  // On failure the path is still filled in, with the catalogue that was tried, so that a message
  // can name it.
  EXPECT_TRUE(path.EndsWith("LC_MESSAGES/zelkdesk.cat")) << path;
  EXPECT_TRUE(path.Contains("/xx/")) << path;
  EXPECT_EQ(idegetmsg(15), file);
  EXPECT_TRUE(idelocalechanged("en"));  // tried again at the next prompt
  // A number that the catalogue does not hold gives an empty text and no error.
  EXPECT_EQ(idegetmsg(9999), "");
  ASSERT_TRUE(idechangelocale("en", &path));
  EXPECT_NE(idegetmsg(15), file);
  EXPECT_FALSE(idelocalechanged("en"));
  // The open catalogue is shared by the whole process, so French is put back for whatever runs
  // next.
  ASSERT_TRUE(idechangelocale("fr", &path));
}

// Every message number the front end shows exists in both catalogues.
TEST(DeskCatalogue, BothLanguagesHoldEveryMessage) {
  zlk_findzelkdir(nullptr);
  // The gaps, such as 6 or 18, are numbers this test does not ask for. A new message shown by the
  // front end has to be added here too, or its absence from one language goes unnoticed.
  const int used[] = {1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21,
                      22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 38, 39, 40, 41,
                      42, 43, 45, 46, 56, 61, 62, 64, 65, 66, 67, 68, 69, 70, 71, 94, 97, 98, 99,
                      100, 101, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120,
                      121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136,
                      139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153,
                      154, 155};
  for (const char* lang : {"en", "fr"}) {
    wxString path;
    ASSERT_TRUE(idechangelocale(lang, &path)) << path;
    for (int n : used) EXPECT_FALSE(idegetmsg(n).empty()) << lang << " " << n;
  }
}

// ---- preferences ----

idepreference readconfig(const char* text) {
  wxStringInputStream in(wxString::FromUTF8(text));
  wxFileConfig c(in);
  idepreference p;
  p.Read(&c);
  return p;
}

TEST(DeskPreference, ReadTable) {
  const idepreference d;
  EXPECT_EQ(d.commandlinecolour, wxColour(0, 0, 255));
  EXPECT_EQ(d.errorlinecolour, wxColour(255, 0, 0));
  EXPECT_EQ(d.buffersize, 64000);
  EXPECT_EQ(d.language, "fr");
  EXPECT_TRUE(d.gnuplotsystempath);

  // With no entries at all the command line keeps its own blue. It takes the text colour only when
  // a text colour has been read, as the next case shows.
  const idepreference empty = readconfig("");
  EXPECT_EQ(empty.textforeground, d.textforeground);
  EXPECT_EQ(empty.commandlinecolour, d.commandlinecolour);
  EXPECT_EQ(empty.buffersize, d.buffersize);

  const idepreference text = readconfig("TextForegroundColor_r=10\nTextForegroundColor_g=20\nTextForegroundColor_b=300\n");
  // A colour part is cut to 8 bits: 300 becomes 300 - 256 = 44. The command and error lines have
  // no entries of their own here and follow the text colour, while the background keeps its
  // default.
  EXPECT_EQ(text.textforeground, wxColour(10, 20, 44));
  EXPECT_EQ(text.commandlinecolour, text.textforeground);
  EXPECT_EQ(text.errorlinecolour, text.textforeground);
  EXPECT_EQ(text.background, d.background);

  // reading stops at the first missing entry, even when later ones exist
  const idepreference stop = readconfig(
      "TextForegroundColor_r=1\nTextForegroundColor_g=2\nTextForegroundColor_b=3\n"
      "BackgroundColor_r=4\nBackgroundColor_b=6\nBufferSize=20000\nLanguage=en\n");
  EXPECT_EQ(stop.textforeground, wxColour(1, 2, 3));
  EXPECT_EQ(stop.background, d.background);
  EXPECT_EQ(stop.buffersize, 64000);
  EXPECT_EQ(stop.language, "fr");
}

TEST(DeskPreference, WriteThenReadAndStoredFlags) {
  idepreference p;
  p.textforeground = wxColour(1, 2, 3);
  p.commandlinecolour = wxColour(9, 8, 7);
  p.buffersize = 12345;
  p.gracesystempath = false;
  p.gracecustompath = "/opt/grace/bin/xmgrace";
  p.showtoolbar = false;
  p.language = "en";
  // The braces matter: with wxString() in their place the line would declare a function instead of
  // a stream.
  wxStringInputStream none(wxString{});
  wxFileConfig c(none);
  p.Write(&c);
  // The start value is neither of the stored ones, so a read that set nothing could not pass for a
  // 0 or a 1.
  long v = -1;
  ASSERT_TRUE(c.Read("GnuplotSystemPath", &v));
  // The stored flag is the reverse of the field: 0 means the system path is used and 1 means the
  // custom path. The gnuplot field is still true by default and is stored as 0; the grace field
  // was set to false and is stored as 1.
  EXPECT_EQ(v, 0);
  ASSERT_TRUE(c.Read("GraceSystemPath", &v));
  EXPECT_EQ(v, 1);
  idepreference q;
  q.Read(&c);
  EXPECT_EQ(q.textforeground, p.textforeground);
  EXPECT_EQ(q.commandlinecolour, p.commandlinecolour);
  EXPECT_EQ(q.buffersize, 12345);
  EXPECT_FALSE(q.gracesystempath);
  EXPECT_EQ(q.gracecustompath, p.gracecustompath);
  EXPECT_FALSE(q.showtoolbar);
  EXPECT_EQ(q.language, "en");

  struct t_case {
    long stored;
    bool system;
  } flags[] = {{0, true}, {1, false}, {7, true}};
  // Only a stored 1 turns the system path off. Any other number, such as 7, reads as true. The
  // entries are changed in the complete set written above, because reading an incomplete one would
  // stop early.
  for (const t_case& k : flags) {
    c.Write("GnuplotSystemPath", k.stored);
    idepreference r;
    r.Read(&c);
    EXPECT_EQ(r.gnuplotsystempath, k.system) << k.stored;
  }
  // A language other than the known ones falls back to "fr" and is not kept as written.
  c.Write("Language", "de");
  idepreference r;
  r.Read(&c);
  EXPECT_EQ(r.language, "fr");
}

// ---- console document ----

TEST(DeskDocument, LineLimitKeepsTheLastLines) {
  ideworkspacedoc doc;
  doc.SetMaxLines(5);
  // Six ended lines against a limit of five leave four, l3 to l6. The limit is thus not the number
  // of ended lines that stay, but the newest ones are always the survivors.
  for (int i = 1; i <= 6; ++i) doc.AddStringsInScreenLines(wxString::Format("l%d", i), true, ideworkspacestring::eOutputLine);
  ASSERT_EQ(doc.GetLineCount(), 4u);
  EXPECT_EQ(doc.GetLine(0), "l3");
  EXPECT_EQ(doc.GetLine(3), "l6");
}

TEST(DeskDocument, PiecesCommandsAndKinds) {
  ideworkspacedoc doc;
  doc.AddStringsInScreenLines("abc", false, ideworkspacestring::eErrorLine);
  // The first piece did not end its line, so this one continues it. The line keeps the kind of its
  // first piece, here the error kind, even though output was added to it.
  doc.AddStringsInScreenLines("def", true, ideworkspacestring::eOutputLine);
  ASSERT_EQ(doc.GetLineCount(), 1u);
  EXPECT_EQ(doc.GetLine(0), "abcdef");
  EXPECT_EQ(doc.GetLineAttr(0).getetype(), ideworkspacestring::eErrorLine);
  doc.UpdatePrompt("> ");
  doc.UpdateCommandLine("a=1;");
  // Committing turns the prompt and the typed text into one screen line of the command kind and
  // empties the command line. Output that follows starts a line of its own, and "out" is counted
  // although nothing has ended it yet.
  doc.CommitCommandLine();
  doc.AddStringsInScreenLines("out", false, ideworkspacestring::eOutputLine);
  ASSERT_EQ(doc.GetLineCount(), 3u);
  EXPECT_EQ(doc.GetLine(1), "> a=1;");
  EXPECT_EQ(doc.GetLineAttr(1).getetype(), ideworkspacestring::eCommandLine);
  EXPECT_EQ(doc.GetLine(2), "out");
  EXPECT_EQ(doc.GetCommandLineW(), "");
}

// The first tab fills the line up to nine characters: nine blanks at the very start, eight after
// one character, one after eight. A tab therefore leaves at least one blank even after a full
// group of eight.
TEST(DeskDocument, TabsBecomeBlanks) {
  struct t_case {
    const char* in;
    const char* out;
  } cases[] = {{"\tx", "         x"}, {"12345678\tx", "12345678 x"}, {"1\tx", "1        x"}, {"a\t\t", "a                "}};
  for (const t_case& k : cases) {
    ideworkspacestring s(ideworkspacestring::eOutputLine, k.in);
    s.ReplaceTabbySpace();
    EXPECT_EQ(s.getcontent(), k.out) << k.in;
  }
}

TEST(DeskDocument, CursorAndEditing) {
  ideworkspacedoc doc;
  // Setting the command line puts the cursor behind its last character, here at 2.
  doc.UpdateCommandLine("ab");
  // Moves are relative, and one that would leave the text is refused as a whole instead of being
  // cut at the edge: 2 - 3 and 2 + 1 both leave the cursor at 2, while 2 - 2 reaches 0.
  doc.UpdateCursorPos(-3);
  EXPECT_EQ(doc.GetCursorPos(), 2u);
  doc.UpdateCursorPos(1);
  EXPECT_EQ(doc.GetCursorPos(), 2u);
  doc.UpdateCursorPos(-2);
  EXPECT_EQ(doc.GetCursorPos(), 0u);
  doc.DeleteCharBeforeCursor();
  EXPECT_EQ(doc.GetCommandLineW(), "ab");
  // Text goes in at the cursor, which then stands behind it: 1 after "x" and 3 after "yz", that is
  // between "xyz" and "ab".
  doc.AddCharInCurLine('x');
  doc.AddStringInCurLine("yz");
  EXPECT_EQ(doc.GetCommandLineW(), "xyzab");
  EXPECT_EQ(doc.GetCursorPos(), 3u);
  // Removes the "a" behind the cursor without moving it. One step right then reaches the end of
  // "xyzb", where the second delete finds nothing to remove.
  doc.DeleteCharAfterCursor();
  doc.UpdateCursorPos(1);
  doc.DeleteCharAfterCursor();
  EXPECT_EQ(doc.GetCommandLineW(), "xyzb");
  doc.UpdatePrompt("> ");
  EXPECT_EQ(doc.GetFullCommandLineUpToCursor(), "> xyzb");
}

TEST(DeskDocument, SaveWritesLinesThenTheTypedLine) {
  ideworkspacedoc doc;
  doc.AddStringsInScreenLines("one", true, ideworkspacestring::eOutputLine);
  doc.AddStringsInScreenLines("two", true, ideworkspacestring::eErrorLine);
  doc.UpdatePrompt("> ");
  doc.UpdateCommandLine("c");
  const std::string path = tempdir() + "/save.txt";
  ASSERT_TRUE(doc.SaveToFile(path));
  // Each line ends with CR LF, the prompt and the typed text included, and the kind of a line
  // leaves no trace in the file.
  EXPECT_EQ(readfile(path), "one\r\ntwo\r\n> c\r\n");
  // Keeps the toolkit's own error message for the failed open out of the test's output until the
  // end of the scope. It comes after the first save, so an unexpected failure there is still
  // reported.
  wxLogNull quiet;
  EXPECT_FALSE(doc.SaveToFile("/nonexistent-dir/save.txt"));
}

// ---- internal-error report and run commands ----

TEST(DeskReport, ReportAndMailBody) {
  const std::string r = idebugreport(1093, "a b");
  EXPECT_NE(r.find("\r\nICE:1093\r\nmessage=a b\r\n"), std::string::npos) << r;
  // A search backwards from position 0 can only match at the start, so this asks whether the
  // report begins with "version:".
  EXPECT_EQ(r.rfind("version:", 0), 0u);
  const std::string mail = idemailaddress(r + "Add comments:\r\n");
  EXPECT_EQ(mail.rfind("mailto:", 0), 0u);
  EXPECT_NE(mail.find("a%20b"), std::string::npos) << mail;
  // the body cannot end the address early or add parameters
  const std::string body = mail.substr(mail.find("&body=") + 6);
  // None of these characters may appear unescaped: a line end would break the address, & and #
  // would end the body. The code is printed as a number because a line end would not show in the
  // message.
  for (char c : std::string("\r\n&#? ")) EXPECT_EQ(body.find(c), std::string::npos) << int(c);
  // Letters and the four marks - . _ ~ stay as they are; the other characters here become % and
  // two capital hexadecimal digits, one group per byte, so CR LF gives %0D%0A.
  EXPECT_EQ(ideurlencode("a&b#c?d\r\n-._~"), "a%26b%23c%3Fd%0D%0A-._~");
}

// The names go into string literals of the language, where a quote is written twice; a single one
// would end the literal early. The directory is the name up to and including its last slash. The
// flag puts "reset;" in front, and a non-empty last argument is added as one more command.
TEST(DeskCommands, FileNamesAreQuoted) {
  EXPECT_EQ(ideexecutefile_command("/tmp/d/s.t", false, ""), "_path=\"/tmp/d/\"; include file_fullname(\"/tmp/d/s.t\");");
  EXPECT_EQ(ideexecutefile_command("/tmp/a\"b/s\".t", true, "x"),
            "reset;_path=\"/tmp/a\"\"b/\"; include file_fullname(\"/tmp/a\"\"b/s\"\".t\"); x;");
  // Here the whole argument is a directory, so a slash is added at its end instead of the last
  // part being cut off.
  EXPECT_EQ(ideexecutepath_command("/tmp/q\"d"), "_path=\"/tmp/q\"\"d/\";");
  EXPECT_EQ(ideincludefile_command("/tmp/a\"b/s.t", false), "_path=\"/tmp/a\"\"b/\"; include \"/tmp/a\"\"b/s.t\";");
  EXPECT_EQ(ideincludefile_command("/tmp/s.t", true), "reset;_path=\"/tmp/\"; include \"/tmp/s.t\";");
  // a private file runs where the user's path stays
  EXPECT_EQ(ideincludeprivatefile_command("/tmp/zelk\"edit1", false), "include file_fullname(\"/tmp/zelk\"\"edit1\");");
  EXPECT_EQ(ideincludeprivatefile_command("/tmp/zelkedit1", true), "reset;include file_fullname(\"/tmp/zelkedit1\");");
}

// The result says whether any line end was seen, and the lines come back in the array. CR, LF and
// CR LF each count as one end. An end closes a line without opening another, so "a\rb\r" gives two
// lines and "\n\n" two empty ones.
TEST(DeskCommands, PastedTextSplitsAtEveryLineEnd) {
  struct t_case {
    const char* text;
    bool sawend;
    std::vector<const char*> lines;
  } cases[] = {
      {"a\nb\nc", true, {"a", "b", "c"}},
      {"a\nb\r\nc", true, {"a", "b", "c"}},
      {"a\rb\r", true, {"a", "b"}},
      {"abc", false, {"abc"}},
      {"\n\n", true, {"", ""}},
      {"", false, {}},
  };
  for (const t_case& k : cases) {
    wxArrayString p;
    EXPECT_EQ(idesplitlines(k.text, p), k.sawend) << k.text;
    ASSERT_EQ(p.size(), k.lines.size()) << k.text;
    for (size_t i = 0; i < p.size(); ++i) EXPECT_EQ(p[i], k.lines[i]) << k.text;
  }
}

// A line includes its line feed, so position 6, on the first feed, still belongs to "a = 1;\n" and
// 7 starts the next line. The text is 20 long: a caret at 20 stands at the end of the last line,
// and 21 or -1 gives nothing.
TEST(DeskCommands, LineAtACaretAndAlignedSelection) {
  const wxString t = "a = 1;\nb = 2;\nc = 3;";
  struct t_line {
    long pos;
    const char* line;
  } lines[] = {{0, "a = 1;\n"}, {3, "a = 1;\n"}, {6, "a = 1;\n"}, {7, "b = 2;\n"},
               {15, "c = 3;"},  {20, "c = 3;"},  {21, ""},        {-1, ""}};
  for (const t_line& k : lines) EXPECT_EQ(idelineat(t, k.pos), k.line) << k.pos;
  EXPECT_EQ(idelineat("", 0), "");
  // Behind a final line feed the caret is on a new line that is still empty.
  EXPECT_EQ(idelineat("x\n", 2), "");
  // the part keeps its lines' numbers: two lines before "= 3"
  EXPECT_EQ(idealignedpart(t, 16, 21), "\n\n= 3;");
  EXPECT_EQ(idealignedpart(t, 0, 6), "a = 1;");
  // One line feed stands for the line before position 7, and an end of 100 is cut to the length of
  // the text.
  EXPECT_EQ(idealignedpart(t, 7, 100), "\nb = 2;\nc = 3;");
  // An end before the start selects no text, but the line feeds for the skipped lines are still
  // there: one line ends before position 9.
  EXPECT_EQ(idealignedpart(t, 9, 3), "\n");
}

}  // namespace

// ---- script files of the editor ----

namespace {

// Each case is decoded and encoded back to the same bytes. In memory the text has plain line feeds
// and no final line end; the format remembers the encoding, the line end and whether a final one
// was there. That last part is what tells "\n" from an empty file, since both decode to an empty
// text.
TEST(DeskTextFile, EncodingAndLineEndsComeBackAsTheyWere) {
  struct t_case {
    std::string bytes;
    const char* text;  // UTF-8
    idetextencoding encoding;
    const char* lineend;
  } cases[] = {
      {"a\nb\n", "a\nb", idetextencoding::utf8, "\n"},
      {"a\r\nb\r\n", "a\nb", idetextencoding::utf8, "\r\n"},
      {"a\rb", "a\nb", idetextencoding::utf8, "\r"},
      {"x = \"\xC3\xA9t\xC3\xA9\";\r\n", "x = \"\xC3\xA9t\xC3\xA9\";", idetextencoding::utf8, "\r\n"},
      {"\xEF\xBB\xBFy;\n", "y;", idetextencoding::utf8bom, "\n"},
      {"s = \"\xE9\xFF\";\n", "s = \"\xC3\xA9\xC3\xBF\";", idetextencoding::latin1, "\n"},
      {"\xFF", "\xC3\xBF", idetextencoding::latin1, "\n"},
      {"", "", idetextencoding::utf8, "\n"},
      {"no end", "no end", idetextencoding::utf8, "\n"},
      {"a\n\n", "a\n", idetextencoding::utf8, "\n"},
      {"\n", "", idetextencoding::utf8, "\n"},
  };
  for (const t_case& k : cases) {
    idetextformat f;
    const wxString text = idedecodetext(k.bytes, &f);
    EXPECT_EQ(text, wxString::FromUTF8(k.text)) << k.bytes;
    EXPECT_EQ(int(f.encoding), int(k.encoding)) << k.bytes;
    EXPECT_EQ(f.lineend, k.lineend) << k.bytes;
    std::string back;
    ASSERT_TRUE(ideencodetext(text, f, &back)) << k.bytes;
    EXPECT_EQ(back, k.bytes);
  }
  // mixed line ends: the first one is the file's, every line takes it
  idetextformat f;
  // The first line end is CR LF, so it becomes the file's. The text ends in "d" without a line
  // end, and none is added when it is written.
  EXPECT_EQ(idedecodetext("a\r\nb\nc\rd", &f), "a\nb\nc\nd");
  std::string b;
  ASSERT_TRUE(ideencodetext("a\nb\nc\nd", f, &b));
  EXPECT_EQ(b, "a\r\nb\r\nc\r\nd");
  // an 8-bit file cannot take a character beyond its 256
  idetextformat latin;
  latin.encoding = idetextencoding::latin1;
  // The character is U+20AC. The call answers false and does not put a substitute in its place.
  EXPECT_FALSE(ideencodetext(wxString::FromUTF8("\xE2\x82\xAC"), latin, &b));
}

TEST(DeskTextFile, LoadAndSaveAreCheckedAndWhole) {
  const std::string dir = tempdir();
  ASSERT_FALSE(dir.empty());
  const wxString path = dir + "/s.t";
  {
    // The block closes the stream, so all the bytes are in the file before it is loaded. The lone
    // byte E9 is not valid UTF-8, which makes this an 8-bit file.
    std::ofstream o(path.ToStdString(), std::ios::binary);
    o << "a = 1;\r\n\xE9;\r\n";
  }
  // The mode is set by hand, so that the check after the save shows it was carried over and not
  // left to the process's default for new files.
  chmod(path.fn_str(), 0640);
  wxString text;
  idetextformat f;
  ASSERT_EQ(ideloadtextfile(path, &text, &f), idetextstatus::ok);
  EXPECT_EQ(text, wxString::FromUTF8("a = 1;\n\xC3\xA9;"));
  // a line added at the end as an editor adds it: after a line end it types
  ASSERT_EQ(idesavetextfile(path, text + "\nb;", f), idetextstatus::ok);
  EXPECT_EQ(readfile(path.ToStdString()), "a = 1;\r\n\xE9;\r\nb;\r\n");
  struct stat st;
  ASSERT_EQ(stat(path.fn_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // a text the file's encoding cannot hold leaves the file as it was
  EXPECT_EQ(idesavetextfile(path, wxString::FromUTF8("\xE2\x82\xAC"), f), idetextstatus::notencodable);
  EXPECT_EQ(readfile(path.ToStdString()), "a = 1;\r\n\xE9;\r\nb;\r\n");
  // no directory to write into; no file to read
  EXPECT_EQ(idesavetextfile(dir + "/none/s.t", "x", f), idetextstatus::cannotwrite);
  EXPECT_EQ(ideloadtextfile(dir + "/none.t", &text, &f), idetextstatus::cannotread);
  EXPECT_EQ(ideloadtextfile(dir, &text, &f), idetextstatus::cannotread);
  // a file too large is refused from its size, nothing is read (sparse)
  const std::string big = dir + "/big.t";
  { std::ofstream o(big, std::ios::binary); }
  // One byte above the limit. Lengthening an empty file this way takes no real disk space, and
  // off_t keeps the sum from being worked out in a smaller type.
  ASSERT_EQ(truncate(big.c_str(), off_t(IDE_TEXTFILE_MAX) + 1), 0);
  // A marker: a refused load must leave the caller's text alone.
  text = "kept";
  EXPECT_EQ(ideloadtextfile(big, &text, &f), idetextstatus::toolarge);
  EXPECT_EQ(text, "kept");
  // only the files it wrote are left: no temporary file beside them
  wxArrayString left;
  wxDir::GetAllFiles(dir, &left);
  // The two are s.t and big.t. The failed saves must not leave a temporary file either.
  EXPECT_EQ(left.size(), 2u);
  wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
}

}  // namespace

// ---- editor colouring and procedure scan ----

namespace {
// The text of each range of one kind, in order.
std::vector<wxString> ide_rangesof(const wxString& text, idesyntaxkind kind) {
  std::vector<wxString> out;
  for (const idesyntaxrange& r : idesyntaxranges(text, idekeywords()))
    if (r.kind == kind) out.push_back(text.Mid(r.first, r.end - r.first));
  return out;
}
using t_texts = std::vector<wxString>;
}  // namespace

// The list must stop at the last real keyword, without any entry that only marks the end of the
// table. The search for "sin" compares the characters, as two equal literals need not share one
// address.
TEST(DeskSyntax, KeywordTableEndsAtItsLastKeyword) {
  const std::vector<const char*> k = idekeywords();
  ASSERT_FALSE(k.empty());
  EXPECT_STREQ(k.back(), "xyz_to_ell");
  EXPECT_NE(std::find_if(k.begin(), k.end(), [](const char* w) { return strcmp(w, "sin") == 0; }), k.end());
}

TEST(DeskSyntax, KeywordsCommentsAndStrings) {
  struct t_case {
    const char* text;
    t_texts keywords, comments, strings;
  } cases[] = {
      {"x = sin(y);", {"sin"}, {}, {}},
      {"y=sin", {"sin"}, {}, {}},  // at the very end, no delimiter after it
      {"sinus(x) + xsin", {}, {}, {}},
      {"/* a /* b */ c */ d", {}, {"/* a /* b */ c */"}, {}},
      {"/*/ x", {}, {"/*/"}, {}},
      {"s = \"a /* b\"; sin(x)", {"sin"}, {}, {"\"a /* b\""}},
      {"*/ sin", {"sin"}, {}, {}},
      {"/* open sin(x)", {}, {"/* open sin(x)"}, {}},
      {"\"open sin", {}, {}, {"\"open sin"}},
      {"x = sin(y); /* note */ s = \"txt\";", {"sin"}, {"/* note */"}, {"\"txt\""}},
      {"/* a */*b", {}, {"/* a */"}, {}},  // the closing slash opens nothing
  };
  for (const t_case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ide_rangesof(c.text, idesyntaxkind::keyword), c.keywords);
    EXPECT_EQ(ide_rangesof(c.text, idesyntaxkind::comment), c.comments);
    EXPECT_EQ(ide_rangesof(c.text, idesyntaxkind::string), c.strings);
  }
}

TEST(DeskSyntax, CodeRegionsLieBetweenCommentsAndStrings) {
  const wxString text = "a /* c */ b \"s\" d";
  const t_texts code = ide_rangesof(text, idesyntaxkind::code);
  // The first code range is the whole text; the pieces between comments and strings follow it. The
  // ranges of this kind thus overlap, and their lengths cannot be added up.
  EXPECT_EQ(code, (t_texts{text, "a ", " b ", " d"}));
}

// The word counts in all small or all capital letters, not as "Macro", and needs a blank or
// similar behind it. One such character is skipped, so two blanks leave one in the name, " f(x)"
// at 6. The name ends at the brace, a comment or the end of the text, and headers inside comments
// and strings are passed over.
TEST(DeskSyntax, ProcedureHeaders) {
  struct t_case {
    const char* text;
    std::vector<idefunctionentry> entries;
  } cases[] = {
      {"macro  f(x) {", {{" f(x)", 6}}},
      {"Macro f {", {}},
      {"macrof {", {}},
      {"MACRO g\n{", {{"g", 6}}},
      {"x=1;\nmacro h /* note */ {", {{"h", 11}}},
      {"macro k(a)", {{"k(a)", 6}}},
      {"/* macro no { */ \"macro no {\" macro yes {} macro two {}", {{"yes", 36}, {"two", 49}}},
      {"xmacro g {", {}},
  };
  for (const t_case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(idescanfunctions(c.text), c.entries);
  }
}

// The answer is the last procedure whose name starts at or before the caret. The names are at 9
// and 20, so 19, inside the second header's keyword, still belongs to the first. Before the first
// name, or with no procedures, it is -1.
TEST(DeskSyntax, ProcedureToSelectForACaret) {
  const std::vector<idefunctionentry> e = idescanfunctions("x;\nmacro a {}\nmacro b {}\n");
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(idefunctionat(e, 0), -1);
  EXPECT_EQ(idefunctionat(e, e[0].position), 0);
  EXPECT_EQ(idefunctionat(e, e[1].position - 1), 0);
  EXPECT_EQ(idefunctionat(e, 1000), 1);
  EXPECT_EQ(idefunctionat({}, 5), -1);
}

// ---- find and replace ----

TEST(DeskSearch, FindDownwardAndUpward) {
  struct t_case {
    const char* text;
    long caret;
    bool down;
    const char* what;
    long found;
  } cases[] = {
      {"abcabc", 0, true, "bc", 1}, {"abcabc", 2, true, "bc", 4}, {"abcabc", 5, true, "bc", -1},
      {"abcabc", 6, false, "bc", 4}, {"abcabc", 5, false, "bc", 1}, {"abcabc", 1, false, "bc", -1},
      {"abc", 3, false, "abc", 0}, {"abc", 2, false, "abc", -1}, {"abc", 0, true, "", -1},
  };
  for (const t_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " " << c.caret << " " << c.down << " " << c.what);
    EXPECT_EQ(idefindpos(c.text, c.caret, c.down, c.what), c.found);
  }
}

// Find next in either direction visits every occurrence once, also of a
// one-character text upward.
TEST(DeskSearch, FindNextStepsThroughEveryOccurrence) {
  for (const char* what : {"a", "ab"}) {
    const wxString text = "ab ab ab";
    for (bool down : {true, false}) {
      SCOPED_TRACE(testing::Message() << what << " " << down);
      // The search starts at the edge it moves away from: 0 downward, the length of the text
      // upward.
      idestringbuffer b(text, down ? 0 : long(text.length()));
      // Collects the start of each match. The bound of ten ends the loop if the search should stay
      // on one match, so that the comparison fails instead of the test hanging.
      std::vector<long> seen;
      while (idefind(b, down, what) && seen.size() < 10) seen.push_back(b.selfrom);
      EXPECT_EQ(seen, down ? (std::vector<long>{0, 3, 6}) : (std::vector<long>{6, 3, 0}));
      EXPECT_EQ(b.selto - b.selfrom, long(strlen(what)));
    }
  }
  idestringbuffer none("abc", 1);
  EXPECT_FALSE(idefind(none, true, "x"));
  // A search that finds nothing leaves the caret where it was and sets no selection, for which
  // selfrom stays -1.
  EXPECT_EQ(none.GetCaret(), 1);
  EXPECT_EQ(none.selfrom, -1);
}

TEST(DeskSearch, ReplaceAndReplaceAll) {
  idestringbuffer one("abcd", 0);
  // One call both finds and replaces: nothing has to be selected first.
  EXPECT_TRUE(idereplace(one, true, "bc", "X"));
  EXPECT_EQ(one.GetText(), "aXd");
  // Text that was put in is not searched again, so replacing "a" by "aa" ends after each original
  // occurrence: "aaa" gives six letters and a count of 3. Replacing a text by itself, or looking
  // for an empty one, counts 0 and changes nothing.
  struct t_case {
    const char* text;
    bool down;
    const char* what;
    const char* by;
    const char* result;
    long count;
  } cases[] = {
      {"xax a", true, "a", "aa", "xaax aa", 2},  {"xax a", false, "a", "aa", "xaax aa", 2},
      {"aaa", false, "a", "aa", "aaaaaa", 3},    {"aaa", true, "a", "", "", 3},
      {"abab", false, "ab", "b", "bb", 2},       {"xax a", true, "a", "a", "xax a", 0},
      {"xax a", false, "a", "a", "xax a", 0},    {"abc", true, "", "z", "abc", 0},
  };
  for (const t_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " " << c.down << " " << c.what << " -> " << c.by);
    idestringbuffer b(c.text, c.down ? 0 : long(strlen(c.text)));
    EXPECT_EQ(idereplaceall(b, c.down, c.what, c.by), c.count);
    EXPECT_EQ(b.GetText(), c.result);
  }
}
