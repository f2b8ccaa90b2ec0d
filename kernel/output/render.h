// Renderers: how printed output is framed (plain text, MathML, TeX, HTML).
// Only the kind, the stream binding and the plain operations of error and warning
// display exist so far; the printing layer brings the drawing operations.
#pragma once
#include <cstdio>

class t_render {
 public:
  explicit t_render(int kind = 0) : m_kind(kind) {}
  virtual ~t_render() {}
  // 0 plain text (also console text inside MathML), 1 MathML, 2 TeX, 4 HTML.
  int getkind() const { return m_kind; }
  void setstream(FILE* out, FILE* err) {
    m_out = out;
    m_err = err;
  }
  FILE* getstream() const { return m_out; }
  FILE* getstreamerr() const { return m_err; }

  // Open and close an error block on the error stream; nothing in plain text.
  virtual void writebeginE() {}
  virtual void writeendE() {}
  // Writes a text on the output stream as it is.
  virtual void Vrender_unsafe(const char* text) { fputs(text, m_out); }
  // Ends the current line on the output stream.
  virtual void Vline_break() { fputc('\n', m_out); }

 private:
  int m_kind;
  FILE* m_out = nullptr;
  FILE* m_err = nullptr;
};

class t_renderstd : public t_render {
 public:
  t_renderstd() : t_render(0) {}
};

// A new renderer of a setting's kind: 1 console text framed for the front end,
// 2 TeX, 3 MathML, 4 HTML, anything else plain text.
t_render* zlk_render_new(int kind);
