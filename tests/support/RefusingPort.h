#pragma once

namespace testsupport {

// A port on 127.0.0.1 that is bound but never listens, so connecting is refused; kept bound
// for the object's life so that nothing else takes it meanwhile.
class RefusingPort {
  public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
