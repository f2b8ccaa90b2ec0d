// The report of an internal error of the kernel or of the front end, offered
// for sending by mail.
#pragma once
#include <string>
#include <wx/string.h>

// The report's lines: version, system, code and message, each ended by CR LF.
std::string idebugreport(int code, const char* message);
// Percent-encodes every byte outside the unreserved characters of a URL.
std::string ideurlencode(const std::string& text);
// The mailto address of a report with that body.
std::string idemailaddress(const std::string& body);
// Shows the report; on Yes opens the mail program with it (no shell involved).
void reportbugice(int code, const char* message);
