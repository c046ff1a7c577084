#pragma once

#include <pthread.h>
#include <signal.h>

#include <initializer_list>

namespace platform {

// Holds the given signals back from the calling thread while it lives, and puts the thread's
// signal mask back as it was when it ends. Only async-signal-safe calls, so a signal handler
// may use it too.
class SignalsBlocked {
  public:
    explicit SignalsBlocked(std::initializer_list<int> signalNumbers) {
        sigset_t signals;
        sigemptyset(&signals);
        for (const int signalNumber : signalNumbers) {
            sigaddset(&signals, signalNumber);
        }
        pthread_sigmask(SIG_BLOCK, &signals, &previous_);
    }
    explicit SignalsBlocked(const sigset_t& signals) {
        pthread_sigmask(SIG_BLOCK, &signals, &previous_);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

  private:
    sigset_t previous_;
};

}  // namespace platform
