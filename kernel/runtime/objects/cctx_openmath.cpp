// The settings a remote kernel needs, sent and received as OpenMath objects.
#include "runtime/objects/cctx.h"
#include <cstring>
#include "runtime/records/setting_ranges.h"
#include "scscp/protocol/scscp_omi.h"

int zlk_cctx_export_openmath(SCSCP_stFileclient** stream, t_cctx* cctx, SCSCP_status* status) {
  auto i = [&](int v) { return SCSCP_io_writeOMIint(stream, v, nullptr, status) != 0; };
  auto d = [&](double v) { return SCSCP_io_writeOMFdouble(stream, v, nullptr, status) != 0; };
  // a text never set is the empty string (a null one is " " in the binary encoding)
  auto s = [&](const char* v) { return SCSCP_io_writeOMSTR(stream, v ? v : "", nullptr, status) != 0; };
  return i(cctx->getModenum()) && i(cctx->getModenumPrec()) && i(cctx->getMode()) && i(cctx->getCleanflag()) &&
         i(cctx->getHomog_Compact()) && d(cctx->getCleanrateps()) && d(cctx->getCleaneps()) &&
         i(cctx->getIntegNum()) && i(cctx->getEndian()) && i(cctx->getTimeDisplay()) &&
         i(cctx->getInfoDisplay()) && i(cctx->getCommentDisplay()) && i(cctx->getEcho()) && i(cctx->getAffc()) &&
         i(cctx->getAffdist()) && s(cctx->getPath()) && i(cctx->getMpfrBitPrecision()) &&
         i(cctx->getReadOptions()) && s(cctx->getReadOptionsHistory());
}

bool zlk_cctx_read_openmath(SCSCP_omnode_t*& node, t_cctx_sent& sent) {
  SCSCP_omnode_t* cursor = node;
  t_cctx_sent& t = sent;
  const char *path, *readhistory;
  // each item must be of its kind: integer, float, string
  auto is = [&](const char* name) { return cursor && strcmp(SCSCP_omnode_getname(cursor) ?: "", name) == 0; };
  auto i = [&](int& v) { return is("OMI") && SCSCP_xmlnode_readOMIint(&cursor, &v) != 0; };
  auto d = [&](double& v) { return is("OMF") && SCSCP_xmlnode_readOMFdouble(&cursor, &v) != 0; };
  // an empty string (a path never set) has no text to read: it is read as ""
  auto s = [&](const char*& v) {
    if (!is("OMSTR")) return false;
    if (SCSCP_xmlnode_readOMSTR(&cursor, &v)) return true;
    v = "";
    cursor = cursor->next;
    return true;
  };
  if (!(i(t.modenum) && i(t.prec) && i(t.mode) && i(t.cleanflag) && i(t.compact) && d(t.rateps) && d(t.eps) &&
        i(t.integnum) && i(t.endian) && i(t.time) && i(t.info) && i(t.comment) && i(t.echo) && i(t.affc) &&
        i(t.affdist) && s(path) && i(t.bits) && i(t.readoptions) && s(readhistory)))
    return false;
  // The peer's numbers select tables and printers here: one out of range is
  // refused before anything changes (a mode must fit the mode table's 10 slots;
  // whether it is registered is checked where it is used), and so is one a
  // script could not set (the digits shown pick a printer's format). The
  // modular mode belongs to the modular algorithms' own contexts: no script
  // runs in it. The precisions size every multiprecision number made here:
  // the digits must be a script's, and the bits lie within those of the
  // digits' range (MPFR aborts below its least precision).
  const int32_t* digits = table_varglobal_int[ZLK_RANGE_modenum_prec];
  if (!modenum_isscriptmode(t.modenum) || t.mode < 0 || t.mode >= 10 || (t.endian != 1 && t.endian != 2) ||
      !zlk_affdist_valid(t.affdist) || !set_check_varglobale(ZLK_RANGE_affc, t.affc) ||
      !set_check_varglobale(ZLK_RANGE_cleanflag, t.cleanflag) ||
      !set_check_varglobale(ZLK_RANGE_homog_compact, t.compact) ||
      !set_check_varglobale(ZLK_RANGE_modenum_prec, t.prec) || t.bits < t_cctx::bitsofdigits(digits[0]) ||
      t.bits > t_cctx::bitsofdigits(digits[1]))
    return false;
  t.path = path;
  t.readhistory = readhistory;
  node = cursor;
  return true;
}

void zlk_cctx_apply(const t_cctx_sent& t, t_cctx* cctx) {
  cctx->setModenum(t_eModeNum(t.modenum));
  cctx->setMode(int32_t(t.mode));
  cctx->setModenumPrec(t.prec);
  cctx->setCleanflag(t.cleanflag);
  cctx->setHomog_Compact(t.compact);
  cctx->setCleanrateps(t.rateps);
  cctx->setCleaneps(t.eps);
  cctx->setIntegNum(t.integnum);
  cctx->setEndian(t_eENDIAN(t.endian));
  cctx->setTimeDisplay(t.time != 0);
  cctx->setInfoDisplay(t.info != 0);
  cctx->setCommentDisplay(t.comment != 0);
  cctx->setEcho(t.echo);
  cctx->setAffc(t.affc);
  cctx->setAffdist(t_eAFFDIST(t.affdist));
  cctx->setPath(t.path.c_str());
  cctx->setMpfrBitPrecision(t.bits);
  cctx->setReadOptions(t.readoptions);
  cctx->setReadOptionsHistory(t.readhistory.c_str());
}

bool zlk_cctx_import_openmath(SCSCP_omnode_t*& node, t_cctx* cctx) {
  t_cctx_sent sent;
  if (!zlk_cctx_read_openmath(node, sent)) return false;
  zlk_cctx_apply(sent, cctx);
  return true;
}
