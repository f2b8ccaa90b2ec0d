// The "stat" command on one reference: the note for a named array element, the
// identifier's statistics with its options, and an unbound name.
#include <gtest/gtest.h>
#include <string>
#include "coef/coefutil.h"
#include "output/output_testing.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"
#include "runtime/system/system.h"

namespace {

// Standard output of the kernel captured through a plain-text renderer.
struct t_statout {
  t_output_cctx o;
  FILE* saved = g_stdout;
  t_statout() { g_stdout = o.f(); }
  ~t_statout() { g_stdout = saved; }
};

std::string info(int n) {
  std::string s = zlk_getmsginfo(n);
  return s;
}

TEST(StatAdr, NamedIdentifierWithAndWithoutElement) {
  struct Case {
    short flag;        // type flag of the bound identifier
    bool element;      // whether the reference names one element
    int nopt;
    const char* opts[2];
    const char* note;  // expected leading message, or null
    const char* log;
  } cases[] = {
      {7, true, 0, {}, "19", "stat;"},
      {8, true, 1, {"puismin"}, "20", "statopt1;"},
      {7, false, 2, {"puismin", "puismax"}, nullptr, "statopt3;"},
      {1, true, 0, {}, nullptr, "stat;"},
  };
  for (const Case& c : cases) {
    t_statout out;
    std::string log;
    t_standin id("a", c.flag, nullptr, "STANDIN", &log);
    t_genarbre<t_idcommon*> node{};
    node.data = &id;
    t_id_elt ref(t_identificateur_syntaxe("a", &node));
    if (c.element) {
      t_accessor acc;
      acc.setBorne({3, 3, 1, 0});
      ref.add(acc);
    }
    zlk_seterrorflag(0);
    const char* opts[2] = {c.opts[0], c.opts[1]};
    zlk_stat_adr(&out.o.ctx, &ref, c.nopt, opts);
    EXPECT_EQ(zlk_errorflag(), 0);
    EXPECT_EQ(log, c.log) << c.flag;
    std::string want = c.note ? info(atoi(c.note)) : "";
    EXPECT_EQ(out.o.text(), want) << c.flag << " " << c.element;
  }
}

TEST(StatAdr, UnboundNameIsNamed) {
  t_statout out;
  t_id_elt ref(t_identificateur_syntaxe("nothing"));
  t_accessor acc;
  acc.setBorne({2, 2, 1, 0});
  ref.add(acc);
  zlk_stat_adr(&out.o.ctx, &ref, 0, nullptr);
  char buf[200];
  snprintf(buf, sizeof buf, zlk_getmsginfo(213), "nothing[2]");
  EXPECT_EQ(out.o.text(), buf);
  EXPECT_NE(out.o.text().find("nothing[2]"), std::string::npos);
}

}  // namespace
