#pragma once
// A full disk for a test. While a FileSizeLimit lives, no file of this process can grow beyond
// the given size: a write that reaches past it takes what fits and the next one fails, as on a
// disk that fills during the write (the platform's start-up, which the test main runs, has the
// process ignore SIGXFSZ, as the program does). The limit is put back when it goes out of scope,
// also when an assertion leaves the test early.
#include <gtest/gtest.h>

#include <cstdint>

#include <sys/resource.h>

namespace orv::test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t bytes) {
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &previous_), 0);
    rlimit limit = previous_;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0) << "cannot limit the size of files";
  }
  ~FileSizeLimit() { Lift(); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // Space freed again before the end of the scope.
  void Lift() {
    if (lifted_) return;
    lifted_ = true;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &previous_), 0);
  }

 private:
  rlimit previous_{};
  bool lifted_ = false;
};

}  // namespace orv::test
