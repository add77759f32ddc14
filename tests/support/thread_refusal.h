#pragma once
/// Makes the process unable to start threads, as when the system has none
/// left to give: while a RefuseNewThreads lives, pthread_create (and so
/// std::thread, std::async) fails with EAGAIN.

class RefuseNewThreads {
 public:
  RefuseNewThreads();
  ~RefuseNewThreads();
  RefuseNewThreads(const RefuseNewThreads&) = delete;
  RefuseNewThreads& operator=(const RefuseNewThreads&) = delete;
};
