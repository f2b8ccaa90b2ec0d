// The forms an array takes outside the console: MathML and OpenMath rows, the
// element names of the memory report.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "language/interp_testing.h"
#include "numeric/tableau.h"
#include "output/export_ser.h"
#include "runtime/capture.h"
#include "scscp/om_capture.h"

namespace {

using TableauDisplay = InterpWorld;

// Writes its number in each form; fails its export when told to.
class t_fakenum : public t_idcommon {
 public:
  // The base gets the flag of a double vector, although the object holds just one int. With fails
  // set, both export methods still write their number and then return 0 instead of 1.
  t_fakenum(int v, bool fails = false) : t_idcommon(nullptr, IDF_VECDBL), m_v(v), m_fails(fails) {}
  // The text goes out before the result is known, so a failing element still appears in the
  // output: with element 2 failing, the list shows 1 and 2 but not 3.
  int Vexport_mlfile(t_cctx*, FILE* f) const override {
    fprintf(f, "<cn>%d</cn>", m_v);
    return m_fails ? 0 : 1;
  }
  int Vexport_openmath(t_cctx*, SCSCP_stFileclient** c) const override {
    SCSCP_io_writeOMIint(c, m_v, nullptr, nullptr);
    return m_fails ? 0 : 1;
  }
  // Keeps the title the array built for this element and adds fixed amounts, 10 bytes and one
  // object, so that a test can count the calls. It needs titles to be set first.
  void Vbilan_mem(FILE*, const char* title, unsigned long long& bytes, unsigned long& count) const override {
    titles->push_back(title);
    bytes += 10;
    ++count;
  }
  void Vstatopt(t_cctx*, FILE* f, t_estatoption) const override { fprintf(f, "<%d>\n", m_v); }
  // Borrowed from the test and null by default; Vbilan_mem uses it without a check.
  std::vector<std::string>* titles = nullptr;

 private:
  int m_v;
  bool m_fails;
};

// Puts fake numbers 1, 2, 3... into the elements in list order and returns the same array, so it
// can be used inside a table of cases. Counting starts at 1, hence failing = 0 matches no element.
t_tableau* filled(t_tableau* t, int failing = 0) {
  int k = 0;
  for (list_elt_tab* e = t->getelts(); e; e = e->next) ++k, e->data = new t_fakenum(k, k == failing);
  return t;
}

TEST_F(TableauDisplay, MathMLRowsOfAMatrixAndOneListOtherwise) {
  const std::string eol = export_mlgeteol();
  const struct {
    t_tableau* t;
    int failing;
    std::string want;
    int result;
  } cases[] = {
      {filled(creeinit_tab2D(1, 2, 1, 2)), 0,
       "<matrix> <matrixrow>" + eol + "<cn>1</cn><cn>2</cn></matrixrow><matrixrow><cn>3</cn><cn>4</cn>" +
           "</matrixrow></matrix> " + eol,
       1},
      // a list, as a numerical vector is a vector
      {filled(creeinit_tab(3)), 0, "<list>" + eol + "<cn>1</cn><cn>2</cn><cn>3</cn></list> " + eol, 1},
      // the first element that cannot be written ends the elements
      {filled(creeinit_tab(3), 2), 0, "<list>" + eol + "<cn>1</cn><cn>2</cn></list> " + eol, 0},
  };
  for (const auto& c : cases) {
    // Neither success (1) nor failure (0), so a result that was never assigned fails the check
    // below.
    int r = -1;
    EXPECT_EQ(capture_file([&](FILE* f) { r = c.t->Vexport_mlfile(&ctx, f); }), c.want);
    EXPECT_EQ(r, c.result);
    c.t->Vdelete();
  }
}

TEST_F(TableauDisplay, OpenMathRowsOfAMatrixAndOneListOtherwise) {
  const struct {
    t_tableau* t;
    std::string want;
  } cases[] = {
      {filled(creeinit_tab2D(1, 2, 1, 2)),
       "<OMA><OMS cd=\"linalg2\" name=\"matrix\" /><OMA><OMS cd=\"linalg2\" name=\"matrixrow\" /><OMI>1</OMI>"
       "<OMI>2</OMI></OMA><OMA><OMS cd=\"linalg2\" name=\"matrixrow\" /><OMI>3</OMI><OMI>4</OMI></OMA></OMA>"},
      {filled(creeinit_tab(2)), "<OMA><OMS cd=\"list1\" name=\"list\" /><OMI>1</OMI><OMI>2</OMI></OMA>"},
  };
  for (const auto& c : cases) {
    int r = -1;
    EXPECT_EQ(om_written([&](SCSCP_stFileclient** s) { r = c.t->Vexport_openmath(&ctx, s); }), c.want);
    EXPECT_EQ(r, 1);
    c.t->Vdelete();
  }
}

TEST_F(TableauDisplay, StatisticsNameTheDimensionsThenEachElementByItsIndices) {
  // Looked up by number, so the expected text follows the message table instead of repeating its
  // wording.
  const std::string heading = zlk_getmsginfo(27), close = zlk_getmsginfo(18);
  // The second case separates index from position: 0:4:2 has the indices 0, 2 and 4, which hold
  // the numbers 1, 2 and 3. The step appears in the heading there, while 1:2 is written without
  // one.
  const struct {
    t_tableau* t;
    std::string want;
  } cases[] = {
      {filled(creeinit_tab2D(1, 2, 1, 2)),
       heading + " t [ 1:2 , 1:2" + close + "\tt [ 1 , 1 ] = \n<1>\n\tt [ 1 , 2 ] = \n<2>\n" +
           "\tt [ 2 , 1 ] = \n<3>\n\tt [ 2 , 2 ] = \n<4>\n"},
      {filled(creeinit_tab(IDF_TABLEAU, nullptr, 1, cree_dim_tab(0, 4, 2, nullptr))),
       heading + " t [ 0:4:2" + close + "\tt [ 0 ] = \n<1>\n\tt [ 2 ] = \n<2>\n\tt [ 4 ] = \n<3>\n"},
  };
  static const char name[] = "t";  // lent: the array does not own its name
  for (const auto& c : cases) {
    c.t->setName(name);
    EXPECT_EQ(capture_file([&](FILE* f) { c.t->Vstat(&ctx, f); }), c.want);
    // The lent name is taken back before deletion, so that Vdelete finds none to deal with.
    c.t->setName(nullptr);
    c.t->Vdelete();
  }
}

TEST_F(TableauDisplay, MemoryReportNamesEachElementByItsIndices) {
  t_tableau* t = filled(creeinit_tab(2));
  std::vector<std::string> titles;
  // The cast holds because filled made every element a t_fakenum.
  for (list_elt_tab* e = t->getelts(); e; e = e->next) static_cast<t_fakenum*>(e->data)->titles = &titles;
  unsigned long long bytes = 0;
  unsigned long count = 0;
  t->Vbilan_mem(stdout, "t", bytes, count);
  EXPECT_EQ(titles, (std::vector<std::string>{"t[ 1]", "t[ 2]"}));
  // One from each element; the array adds nothing to the count for itself.
  EXPECT_EQ(count, 2u);
  t->Vdelete();
}

}  // namespace
