// Stand-in for the settings display's row writers until the settings listing
// lands: the rows themselves as specified, with a plain table around them.
#include "runtime/varzelk_rows.h"

void varzelk_tex_ouput(FILE* f, const char* name, const char* value, bool table) {
  if (table) fputs("\\begin{tabular}{lcl}\n", f);
  fprintf(f, "%s     & =&    %s\\\\\n", name, value);
  if (table) fputs("\\end{tabular}\n", f);
}

void varzelk_ml_ouput(FILE* f, const char* name, const char* value, bool table) {
  if (table) fputs("<table>\n", f);
  fprintf(f,
          "<tr style=\"border: 0px\"><td style=\"border: 0px\">%s</td>     <td style=\"border: "
          "0px\"> =</td><td style=\"border: 0px\">%s</td></tr>\n",
          name, value);
  if (table) fputs("</table>\n", f);
}
