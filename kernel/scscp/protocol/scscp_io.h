// OpenMath writers: one element at a time onto a stream, in its write encoding
// (XML, or binary when the encoding is 1), and the instructions that frame a
// message. In XML, element texts and attribute values are escaped; the raw
// writers (SCSCP_io_write, SCSCP_io_writelen, SCSCP_io_writef) put ready
// OpenMath unchanged.
#pragma once
#include <cstddef>
#include <cstdint>
#include "scscp/protocol/scscp_stream.h"

// Declares the writers that turn calls into OpenMath on a stream, from raw text up to whole pairs
// of symbol and value. A message is built by calls in document order: the start instruction,
// nested begin and end writers with the elements between them, then the end or the cancel
// instruction. The functions return 1 on success and 0 on failure, and take the address of the
// stream pointer so that a null stream is reported in the status.
int SCSCP_io_checkNULL(SCSCP_stFileclient** stream, SCSCP_status* status);
// A null text is written as an empty one.
int SCSCP_io_write(SCSCP_stFileclient** stream, const char* text, SCSCP_status* status);
int SCSCP_io_writelen(SCSCP_stFileclient** stream, const void* data, size_t length, SCSCP_status* status);
// The texts after the status, one after the other, until a null argument.
int SCSCP_io_writef(SCSCP_stFileclient** stream, SCSCP_status* status, ...);
// A line feed, then the channel is sent.
int SCSCP_io_flush(SCSCP_stFileclient** stream, SCSCP_status* status);
// A null id leaves the attribute out.
int SCSCP_io_write_XMLbegin(SCSCP_stFileclient** stream, const char* name, const char* id, SCSCP_status* status);
// The token is given without flags; the writer adds those for an id and its length.
int SCSCP_io_write_binarybegin(SCSCP_stFileclient** stream, int token, const char* id, SCSCP_status* status);
int SCSCP_io_write_binarytagscharid(SCSCP_stFileclient** stream, int token, const char* text, const char* id,
                                    SCSCP_status* status);
// A null text1 is sent as empty, whereas a null text2 or id is left out.
int SCSCP_io_write_binarytagscharid2(SCSCP_stFileclient** stream, int token, const char* text1, const char* text2,
                                     const char* id, SCSCP_status* status);
// The value must lie in -128 to 127. The writers named binary do not look at the stream's
// encoding, so the caller must know that it is binary.
int SCSCP_io_writeOMIchar_binary(SCSCP_stFileclient** stream, int value, SCSCP_status* status);
int SCSCP_io_writeOMIint32_binary(SCSCP_stFileclient** stream, int32_t value, SCSCP_status* status);

// Takes no id, unlike the other opening writers.
int SCSCP_io_writebeginOMOBJ(SCSCP_stFileclient** stream, SCSCP_status* status);
int SCSCP_io_writeendOMOBJ(SCSCP_stFileclient** stream, SCSCP_status* status);
int SCSCP_io_writebeginOMA(SCSCP_stFileclient** stream, const char* id, SCSCP_status* status);
int SCSCP_io_writeendOMA(SCSCP_stFileclient** stream, SCSCP_status* status);
int SCSCP_io_writebeginOMATTR(SCSCP_stFileclient** stream, const char* id, SCSCP_status* status);
int SCSCP_io_writeendOMATTR(SCSCP_stFileclient** stream, SCSCP_status* status);
int SCSCP_io_writebeginOMATP(SCSCP_stFileclient** stream, const char* id, SCSCP_status* status);
int SCSCP_io_writeendOMATP(SCSCP_stFileclient** stream, SCSCP_status* status);
int SCSCP_io_writebeginOME(SCSCP_stFileclient** stream, const char* id, SCSCP_status* status);
int SCSCP_io_writeendOME(SCSCP_stFileclient** stream, SCSCP_status* status);
int SCSCP_io_writebeginOMBIND(SCSCP_stFileclient** stream, const char* id, SCSCP_status* status);
int SCSCP_io_writeendOMBIND(SCSCP_stFileclient** stream, SCSCP_status* status);
// XML only: on a binary stream nothing is written and the result is 0.
int SCSCP_io_writebeginOMFOREIGN(SCSCP_stFileclient** stream, const char* id, SCSCP_status* status);
int SCSCP_io_writeendOMFOREIGN(SCSCP_stFileclient** stream, SCSCP_status* status);
int SCSCP_io_writeOMS(SCSCP_stFileclient** stream, const char* cd, const char* name, const char* id,
                      SCSCP_status* status);
int SCSCP_io_writeOMV(SCSCP_stFileclient** stream, const char* name, const char* id, SCSCP_status* status);
int SCSCP_io_writeOMR(SCSCP_stFileclient** stream, const char* href, SCSCP_status* status);
// The text may be null, for a symbol that needs no value beside it.
int SCSCP_io_writeOMSTR(SCSCP_stFileclient** stream, const char* text, const char* id, SCSCP_status* status);
// The id reaches the output in XML alone; the same holds for the other number writers that take
// one.
int SCSCP_io_writeOMIint(SCSCP_stFileclient** stream, int value, const char* id, SCSCP_status* status);
int SCSCP_io_writeOMIlonglong(SCSCP_stFileclient** stream, long long value, const char* id, SCSCP_status* status);
int SCSCP_io_writeOMIsizet(SCSCP_stFileclient** stream, unsigned long long value, SCSCP_status* status);
// For integers of any length. The text may start with a sign and is not checked to be a number.
int SCSCP_io_writeOMIstr(SCSCP_stFileclient** stream, const char* decimal, const char* id, SCSCP_status* status);
int SCSCP_io_writeOMFdouble(SCSCP_stFileclient** stream, double value, const char* id, SCSCP_status* status);
// In binary the text is converted to a double, so digits beyond its precision are lost.
int SCSCP_io_writeOMFstr(SCSCP_stFileclient** stream, const char* decimal, const char* id, SCSCP_status* status);

// The pair writers put a symbol and its value side by side, the shape of an option inside OMATP.
int SCSCP_io_writePairOMSOMSTR(SCSCP_stFileclient** stream, const char* cd, const char* name, const char* text,
                               SCSCP_status* status);
int SCSCP_io_writePairOMSOMIint(SCSCP_stFileclient** stream, const char* cd, const char* name, int value,
                                SCSCP_status* status);
int SCSCP_io_writePairOMSOMIsizet(SCSCP_stFileclient** stream, const char* cd, const char* name,
                                  unsigned long long value, SCSCP_status* status);
int SCSCP_io_writeOMEwithOMSOMSTR(SCSCP_stFileclient** stream, const char* cd, const char* name, const char* text,
                                  SCSCP_status* status);

int SCSCP_io_writeSCSCPSTART(SCSCP_stFileclient** stream, SCSCP_status* status);
// Comes after the end of OMOBJ, and is tried even when the flush before it fails.
int SCSCP_io_writeSCSCPEND(SCSCP_stFileclient** stream, SCSCP_status* status);
// Takes the place of the end instruction when a message already begun is given up.
int SCSCP_io_writeSCSCPCANCEL(SCSCP_stFileclient** stream, SCSCP_status* status);
