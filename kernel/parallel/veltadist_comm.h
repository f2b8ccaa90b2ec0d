// The host's side of the distributed thread manager (parallel/veltadist.h):
// the communication object it carries the manager's messages with. Apart, so
// that a host derives from it without the scheduler's headers.
#pragma once
#include <cstdint>

class VELTA_dist_task;

// The host's communication object. The manager calls the operations below;
// what comes before them in the table, the transport and what a source is are
// the host's. The manager thread, the loop's thread and idle workers call it
// at the same time.
class VELTA_dist_comm {
 public:
  virtual ~VELTA_dist_comm() {}
  virtual void send_task_avail(void* userdata, int32_t node, int32_t target, int32_t flag) = 0;
  virtual void reply_task_avail(void* source) = 0;
  // The kind of the next request: 1 steal, 2 finish, 3 failure, 4 avail, 5 exit.
  virtual int wait_request(int32_t& value, VELTA_dist_task*& task, void*& source) = 0;
  virtual bool send_request_task_steal(void* userdata, int32_t node, int32_t target, VELTA_dist_task*& portion,
                                       bool& targetempty) = 0;
  virtual bool reply_task_steal(void* source, VELTA_dist_task* task) = 0;
  virtual bool send_task_finish(void* userdata, int32_t node, int32_t target, VELTA_dist_task* portion) = 0;
  virtual bool send_task_failure(void* userdata, int32_t node, int32_t target, VELTA_dist_task* portion) = 0;
  virtual void reply_task_end(void* source, bool listempty) = 0;
  virtual void reply_task_exit(void* source) = 0;
};
