// A stream whose written bytes a test reads back: the real write channel over a
// temporary file instead of a socket.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include "scscp/protocol/scscp_omi.h"
#include "scscp/protocol/scscp_xmllib.h"
#include "scscp/xmllib.h"

class t_omcapture {
 public:
  explicit t_omcapture(SCSCP_encodingtype encoding = SCSCP_encodingtype_XML) : m_file(tmpfile()) {
    SCSCP_sc_init(&m_stream, nullptr, "1.3", nullptr);
    if (m_stream && m_file) {
      SCSCP_fileio_setfile(&m_stream->write, fileno(m_file), 0);
      m_stream->writeencoding = encoding;
    }
  }
  ~t_omcapture() {
    if (m_stream) {
      SCSCP_fileio_setfile(&m_stream->write, -1, 1);  // the file is the test's: no quit, no close
      SCSCP_sc_clear(&m_stream, nullptr);
    }
    if (m_file) fclose(m_file);
  }
  t_omcapture(const t_omcapture&) = delete;
  t_omcapture& operator=(const t_omcapture&) = delete;

  SCSCP_stFileclient** handle() { return &m_stream; }
  // Every byte written so far (the channel is flushed first).
  std::string text() {
    std::string out;
    if (!m_stream || !m_file || !SCSCP_fileio_flush(&m_stream->write)) return out;
    char buf[4096];
    for (off_t at = 0;;) {
      const ssize_t n = pread(fileno(m_file), buf, sizeof buf, at);
      if (n <= 0) break;
      out.append(buf, size_t(n));
      at += n;
    }
    return out;
  }

 private:
  SCSCP_stFileclient* m_stream = nullptr;
  FILE* m_file;
};

// The bytes that write puts on a stream of the given encoding.
inline std::string om_written(const std::function<void(SCSCP_stFileclient**)>& write,
                              SCSCP_encodingtype encoding = SCSCP_encodingtype_XML) {
  t_omcapture c(encoding);
  write(c.handle());
  return c.text();
}

// One object decoded from its bytes, as a stream receives a message's body: the
// bytes and an end instruction are read from a file through the read channel.
class t_omdecoded {
 public:
  explicit t_omdecoded(const std::string& object, const char* end = "\n<?scscp end ?>\n") : m_file(tmpfile()) {
    SCSCP_setxmllib(zlk_xmllib);  // this copy of the library decodes XML as the kernel's does
    SCSCP_sc_init(&m_stream, nullptr, "1.3", nullptr);
    if (!m_stream || !m_file) return;
    const std::string bytes = object + end;
    if (fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size() || fflush(m_file) != 0) return;
    rewind(m_file);
    SCSCP_fileio_setfile(&m_stream->read, fileno(m_file), 0);
    m_ok = SCSCP_sc_readxmldoc(m_stream, &m_status) != 0;
  }
  ~t_omdecoded() {
    if (m_stream) {
      SCSCP_fileio_setfile(&m_stream->read, -1, 1);
      SCSCP_sc_clear(&m_stream, nullptr);
    }
    SCSCP_status_clear(&m_status);
    if (m_file) fclose(m_file);
  }
  t_omdecoded(const t_omdecoded&) = delete;
  t_omdecoded& operator=(const t_omdecoded&) = delete;

  bool ok() const { return m_ok; }
  int code() const { return m_status.code; }
  SCSCP_stFileclient* stream() { return m_stream; }
  // The OMOBJ node, and the first node inside the object's own first child.
  SCSCP_omnode_t* root() { return m_ok ? SCSCP_omdoc_getrootnode(m_stream->lastdocument) : nullptr; }
  SCSCP_omnode_t* inside() {
    SCSCP_omnode_t* r = root();
    return r && r->children ? r->children->children : nullptr;
  }

 private:
  SCSCP_stFileclient* m_stream = nullptr;
  FILE* m_file;
  SCSCP_status m_status = SCSCP_status_getinitializer();
  bool m_ok = false;
};

// The bytes of an object: OMOBJ around what write puts, wrapped in one OMA so
// that a sequence of elements travels as its children.
inline std::string om_object(const std::function<void(SCSCP_stFileclient**)>& write,
                             SCSCP_encodingtype encoding = SCSCP_encodingtype_XML) {
  return om_written(
      [&](SCSCP_stFileclient** s) {
        SCSCP_io_writebeginOMOBJ(s, nullptr);
        SCSCP_io_writebeginOMA(s, nullptr, nullptr);
        write(s);
        SCSCP_io_writeendOMA(s, nullptr);
        SCSCP_io_writeendOMOBJ(s, nullptr);
      },
      encoding);
}

// The XML element of a float as the writer prints it (17 significant digits).
inline std::string om_float(double v) {
  char t[64];
  snprintf(t, sizeof t, "<OMF dec=\"%+-.*E\" />", 16, v);
  return t;
}
inline std::string om_float(const std::string& decimal) { return om_float(strtod(decimal.c_str(), nullptr)); }
