// The forms an array takes outside the console: MathML and OpenMath rows, the
// element names of the memory report.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "language/interp_testing.h"
#include "numeric/arrays/tableau.h"
#include "output/export_ser.h"
#include "runtime/capture.h"
#include "runtime/standin.h"
#include "scscp/om_capture.h"

namespace {

using TableauDisplay = InterpWorld;

// Writes its number in each form; fails its export when told to.
class t_fakenum : public t_idcommon {
 public:
  // The base gets the flag IDF_VECDBL, which the shape form writes before the value (9 in the
  // exact string expected further down) and which shape_read accepts back.
  t_fakenum(int v, bool fails = false) : t_idcommon(nullptr, IDF_VECDBL), m_v(v), m_fails(fails) {}
  int Vexport_mlfile(t_cctx*, FILE* f) const override {
    // The number is written before failure is reported, so a failing element still shows in the
    // output: the failing case expects a 2 although element 2 returns 0.
    fprintf(f, "<cn>%d</cn>", m_v);
    return m_fails ? 0 : 1;
  }
  int Vexport_openmath(t_cctx*, SCSCP_stFileclient** c) const override {
    SCSCP_io_writeOMIint(c, m_v, nullptr, nullptr);
    return m_fails ? 0 : 1;
  }
  // Adds a fixed 10 bytes and a count of 1 to the caller's totals, so expected sums are easy to
  // state: three such elements give 30 and 3.
  void Vbilan_mem(FILE*, const char* title, unsigned long long& bytes, unsigned long& count) const override {
    if (titles) titles->push_back(title);
    bytes += 10;
    ++count;
  }
  void Vstatopt(t_cctx*, FILE* f, t_estatoption) const override { fprintf(f, "<%d>\n", m_v); }
  // Lent by the test, so the vector must outlive the report; while it is null, titles are not
  // recorded.
  std::vector<std::string>* titles = nullptr;

 private:
  int m_v;
  bool m_fails;
};

// Numbers the elements from 1 in list order and returns the same array, so a call fits inside an
// initializer. failing is such a number, hence the default 0 matches no element. Whatever data
// pointed to is overwritten without being deleted, so this is meant for arrays just created.
t_tableau* filled(t_tableau* t, int failing = 0) {
  int k = 0;
  for (list_elt_tab* e = t->getelts(); e; e = e->next) ++k, e->data = new t_fakenum(k, k == failing);
  return t;
}

// In the failing case element 2 is written and returns 0, element 3 is not reached, yet the list
// is still closed and the export as a whole returns 0.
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
    int r = -1;
    EXPECT_EQ(capture_file([&](FILE* f) { r = c.t->Vexport_mlfile(&ctx, f); }), c.want);
    EXPECT_EQ(r, c.result);
    c.t->Vdelete();
  }
}

// A 2 by 2 array nests one application per row inside the matrix application, giving 1 2 and then
// 3 4; a single dimension becomes one flat list with no row level.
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

// The heading shows the step for 0:4:2, where it is 2, and leaves it out for 1:2, where it is 1.
// Elements are named by index, not by position: 0, 2 and 4 for the stepped array.
TEST_F(TableauDisplay, StatisticsNameTheDimensionsThenEachElementByItsIndices) {
  const std::string heading = zlk_getmsginfo(27), close = zlk_getmsginfo(18);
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
    // The name is static storage, so it is taken back before the array is deleted.
    c.t->setName(nullptr);
    c.t->Vdelete();
  }
}

TEST_F(TableauDisplay, MemoryReportNamesEachElementByItsIndices) {
  t_tableau* t = filled(creeinit_tab(2));
  std::vector<std::string> titles;
  for (list_elt_tab* e = t->getelts(); e; e = e->next) static_cast<t_fakenum*>(e->data)->titles = &titles;
  unsigned long long bytes = 0;
  unsigned long count = 0;
  t->Vbilan_mem(stdout, "t", bytes, count);
  EXPECT_EQ(titles, (std::vector<std::string>{"t[ 1]", "t[ 2]"}));
  EXPECT_EQ(count, 2u);
  t->Vdelete();
}

// The report's total is the sum of its rows: an array, nested or not, adds no
// bytes of its own, and an empty element adds nothing.
TEST_F(TableauDisplay, MemoryReportTotalIsTheSumOfTheElementRows) {
  // Of its two elements one gets a number and the other stays empty, so inner alone reports 10
  // bytes and a count of 1.
  t_tableau* inner = creeinit_tab(2);
  inner->getelts()->data = new t_fakenum(7);
  t_tableau* outer = filled(creeinit_tab(3));
  list_elt_tab* last = outer->getelts()->next->next;
  // The fake number in the last slot is deleted before inner takes its place. From then on inner
  // belongs to outer, which is why deleting outer at the end is enough.
  last->data->Vdelete();
  last->data = inner;
  const struct {
    const t_tableau* t;
    unsigned long long bytes;
    unsigned long count;
  } cases[] = {{inner, 10, 1}, {outer, 30, 3}};
  for (const auto& c : cases) {
    // Starting from 5 and 1 shows that the report adds to the totals and does not set them: outer
    // must end at 35 and 4.
    unsigned long long bytes = 5;
    unsigned long count = 1;
    c.t->Vbilan_mem(stdout, "t", bytes, count);
    EXPECT_EQ(bytes, 5 + c.bytes);
    EXPECT_EQ(count, 1 + c.count);
  }
  outer->Vdelete();
}


// ---------------------------------------------------------------- the shape form

// The elements of the tests: fake numbers (an OMI) and nested arrays.
int shape_write(t_cctx* cctx, SCSCP_stFileclient** s, const t_idcommon* v) {
  if (v->getFlag() == IDF_TABLEAU)
    return tableau_export_openmath_shape(cctx, s, static_cast<const t_tableau*>(v), shape_write);
  return v->Vexport_openmath(cctx, s);
}
// Reads one element whose flag has already been read, with cursor at its value. cursor is a
// reference, so the move past the value is seen by the importer that called. Null means refusal.
t_idcommon* shape_read(t_cctx* cctx, int flag, SCSCP_stFileclient** s, SCSCP_omnode_t*& cursor) {
  if (flag == IDF_TABLEAU) return tableau_import_openmath_shape(cctx, s, cursor, shape_read);
  int v = 0;
  // A null cursor means no node is left, so it is tested before the name is taken, and the name
  // before an integer is read. The flag is tested too: IDF_SERIE followed by 3 is refused although
  // 3 is a readable integer.
  const char* kind = cursor ? SCSCP_omnode_getname(cursor) : nullptr;
  if (flag != IDF_VECDBL || !kind || std::string(kind) != "OMI" || !SCSCP_xmlnode_readOMIint(&cursor, &v))
    return nullptr;
  return new t_fakenum(v);
}

// Gives the dimensions as text that one check can compare: 0 to 8 by 4 becomes 1: 0..8/4.
std::string shape_of(const t_tableau* t) {
  std::string s = std::to_string(t->getnbdim()) + ":";
  for (const list_dim_tab* d = t->getdims(); d; d = d->next)
    s += " " + std::to_string(d->first) + ".." + std::to_string(d->last) + "/" + std::to_string(d->step);
  return s;
}

std::string shape_form(t_cctx* ctx, const t_tableau* t) {
  return om_written([&](SCSCP_stFileclient** s) { EXPECT_EQ(tableau_export_openmath_shape(ctx, s, t, shape_write), 1); });
}

// The array read back from the form written inside one application.
t_tableau* shape_import(t_cctx* ctx, const std::string& xml, bool& atend) {
  // The outer application lets the cursor start on the form as a child node and become null when
  // nothing follows it, which atend reports.
  t_omdecoded d("<OMOBJ><OMA>" + xml + "</OMA></OMOBJ>");
  EXPECT_TRUE(d.ok()) << xml;
  SCSCP_omnode_t* cursor = d.inside();
  SCSCP_stFileclient* stream = d.stream();
  t_tableau* t = tableau_import_openmath_shape(ctx, &stream, cursor, shape_read);
  atend = cursor == nullptr;
  return t;
}

// Bounds, steps, dimensions, empty elements and nested arrays come back as
// they were sent.
TEST_F(TableauDisplay, ShapeFormKeepsBoundsStepsAndEveryElement) {
  t_tableau* nested = filled(creeinit_tab(IDF_TABLEAU, nullptr, 1, cree_dim_tab(-1, 0, 1, nullptr)));
  t_tableau* holes = filled(creeinit_tab(IDF_TABLEAU, nullptr, 1, cree_dim_tab(5, 9, 1, nullptr)));
  holes->getelt(1)->data->Vdelete();
  holes->getelt(1)->data = zlk_emptyid_get();
  holes->getelt(4)->data->Vdelete();
  holes->getelt(4)->data = nested;
  t_tableau* cases[] = {
      filled(creeinit_tab(3)),
      filled(creeinit_tab(IDF_TABLEAU, nullptr, 1, cree_dim_tab(0, 8, 4, nullptr))),
      filled(creeinit_tab2D(-2, 0, 3, 4)),
      filled(creeinit_tab(IDF_TABLEAU, nullptr, 3,
                          cree_dim_tab(1, 2, 1, cree_dim_tab(0, 6, 3, cree_dim_tab(7, 7, 1, nullptr))))),
      creeinit_tab(2),  // every element empty
      holes,
  };
  for (t_tableau* t : cases) {
    const std::string sent = shape_form(&ctx, t);
    bool atend = false;
    t_tableau* back = nullptr;
    EXPECT_TRUE(quiet([&] { back = shape_import(&ctx, sent, atend); })) << sent;
    ASSERT_NE(back, nullptr) << sent;
    EXPECT_TRUE(atend);
    // This compares bounds and steps; exporting the array again and matching the first form covers
    // flags, values and nested arrays.
    EXPECT_EQ(shape_of(back), shape_of(t)) << sent;
    EXPECT_EQ(back->getSize(), t->getSize());
    EXPECT_EQ(shape_form(&ctx, back), sent);
    back->Vdelete();
    t->Vdelete();
  }
  // the form itself: dimension count, each dimension, each element's flag and value
  t_tableau* stepped = filled(creeinit_tab(IDF_TABLEAU, nullptr, 1, cree_dim_tab(0, 2, 2, nullptr)));
  // After the dimension count come first, last and the number of indices, not the step: 0, 2, 2
  // here, from which the step follows as (2 - 0) / (2 - 1) = 2. Then 9 1 and 9 2 are pairs of flag
  // and value.
  EXPECT_EQ(shape_form(&ctx, stepped),
            "<OMA><OMS cd=\"zelk_kernel\" name=\"array\" /><OMI>1</OMI><OMI>0</OMI><OMI>2</OMI><OMI>2</OMI>"
            "<OMI>9</OMI><OMI>1</OMI><OMI>9</OMI><OMI>2</OMI></OMA>");
  stepped->Vdelete();
}

// A form from a peer is checked before anything is built: what no array can
// be is error 516 and no array; an element its reader refuses fails the array.
TEST_F(TableauDisplay, ShapeFormFromAPeerIsChecked) {
  auto omi = [](std::initializer_list<long long> values) {
    std::string s;
    for (long long v : values) s += "<OMI>" + std::to_string(v) + "</OMI>";
    return s;
  };
  const std::string head = "<OMS cd=\"zelk_kernel\" name=\"array\" />";
  auto form = [&](const std::string& inside) { return "<OMA>" + head + inside + "</OMA>"; };
  const std::string one = omi({IDF_VECDBL, 4});
  const struct {
    const char* what;
    std::string xml;
    bool numbered;  // 516 (otherwise the element reader's refusal)
  } cases[] = {
      {"not an application", omi({1}), true},
      {"another symbol", "<OMA><OMS cd=\"list1\" name=\"list\" />" + omi({1, 1, 1, 1}) + one + "</OMA>", true},
      {"no dimension", form(omi({0})), true},
      {"too many dimensions", form(omi({11})), true},
      {"no index", form(omi({1, 1, 1, 0})), true},
      {"bounds beside the count", form(omi({1, 1, 4, 3}) + one + one + one), true},
      {"last before first", form(omi({1, 3, 1, 1}) + one), true},
      {"more elements than sent", form(omi({1, 1, 1000000, 1000000}) + one), true},
      {"more elements than an array holds", form(omi({2, 1, 65536, 65536, 1, 65536, 65536}) + one), true},
      {"a flag out of range", form(omi({1, 1, 1, 1, 70000})), true},
      {"a node after the elements", form(omi({1, 1, 1, 1}) + one + omi({5})), true},
      {"an element its reader refuses", form(omi({1, 1, 2, 2}) + one + omi({IDF_SERIE, 3})), false},
      {"a nested array that is no array", form(omi({1, 1, 1, 1, IDF_TABLEAU}) + one), true},
  };
  // Bounds 1 to 4 with 3 indices are refused because 3 / 2 is no whole step. Two dimensions of
  // 65536 ask for 2^32 elements, a product that would wrap to 0 in 32 bits.
  for (const auto& c : cases) {
    // A non-null start value that is never dereferenced, so the null checked below must come from
    // the import.
    t_tableau* t = reinterpret_cast<t_tableau*>(1);
    bool atend = false;
    // For the element its reader refuses no error number is expected; the null result is the whole
    // check.
    if (c.numbered)
      EXPECT_TRUE(raises(516, [&] { t = shape_import(&ctx, c.xml, atend); })) << c.what << ": " << last_error_text();
    else
      t = shape_import(&ctx, c.xml, atend);
    EXPECT_EQ(t, nullptr) << c.what;
  }
}

}  // namespace
