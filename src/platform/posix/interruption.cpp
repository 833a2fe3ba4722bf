/*
 * Catches SIGINT, SIGTERM and SIGHUP while an InterruptionGuard lives, restoring the earlier
 * handlers when it ends. The work polls interrupted, and end_as_interrupted ends the process as
 * the caught signal would have.
 */
#include "platform/interruption.h"

#include <signal.h>

#include <cstdlib>
#include <iterator>

namespace bcd::platform {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// The handler only records the signal number, which is all a handler may safely do.
volatile sig_atomic_t caught = 0;
struct sigaction previous[sizeof kSignals / sizeof kSignals[0]];

void note(int signal_number) {
  caught = signal_number;
}

}  // namespace

InterruptionGuard::InterruptionGuard() {
  struct sigaction action = {};
  action.sa_handler = note;
  sigemptyset(&action.sa_mask);
  // SA_RESTART resumes interrupted system calls instead of failing them with EINTR.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    ::sigaction(kSignals[i], &action, &previous[i]);
    // A signal the caller ignores (nohup, a background job) stays ignored.
    if (previous[i].sa_handler == SIG_IGN) ::sigaction(kSignals[i], &previous[i], nullptr);
  }
}

InterruptionGuard::~InterruptionGuard() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    ::sigaction(kSignals[i], &previous[i], nullptr);
  }
}

bool interrupted() {
  return caught != 0;
}

void end_as_interrupted() {
  ::signal(caught, SIG_DFL);
  ::raise(caught);
  std::_Exit(128 + caught);
}

}  // namespace bcd::platform
