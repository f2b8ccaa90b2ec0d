// One element record of a script array. The assignment layer reads the value
// through the writing form of getData, which records the write for the
// data-race check of parallel regions.
#pragma once
#include "runtime/system/zlk_thread.h"

class t_idcommon;
struct list_indice;

struct list_elt_tab {
  list_indice* indices;  // the element's indices
  list_elt_tab* next;
  t_idcommon* data;
  t_dataracedetector detector;

  list_elt_tab() : indices(nullptr), next(nullptr), data(nullptr) {}

  t_idcommon* getData() {
    detector.writeaccess();
    return data;
  }
  const t_idcommon* getData() const { return data; }
};
