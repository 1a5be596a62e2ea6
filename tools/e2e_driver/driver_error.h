#pragma once
#include <stdexcept>

namespace e2e {

// What the driver throws when the program under test does not do what a
// test waits for, or a window it needs is not there. GoogleTest reports the
// text as the test's failure.
class DriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace e2e
