#pragma once

#include <cstdint>

namespace vocafen::test {

// A listening TCP socket on 127.0.0.1 with a port the system chose, closed when
// the object goes out of scope. Throws when it cannot listen.
class LoopbackListener {
public:
    explicit LoopbackListener(int backlog);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int descriptor() const { return descriptor_; }
    std::uint16_t port() const { return port_; }

private:
    int descriptor_ = -1;
    std::uint16_t port_ = 0;
};

} // namespace vocafen::test
