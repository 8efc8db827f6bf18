/*
 * Swaps in another throw threading for a scope and restores the saved one at its end, so
 * overlapping guards must end in reverse order.
 */
#pragma once

#include "sim/throw_threads.h"

// Runs share their throws as told while it lives.
class ForcedThrowThreading {
  public:
    explicit ForcedThrowThreading(const ThrowThreading& threading)
        : previous_(CurrentThrowThreading()) {
        ChooseThrowThreading(threading);
    }
    ~ForcedThrowThreading() { ChooseThrowThreading(previous_); }
    // A copy would restore previous_ a second time, over any later choice.
    ForcedThrowThreading(const ForcedThrowThreading&) = delete;
    ForcedThrowThreading& operator=(const ForcedThrowThreading&) = delete;

  private:
    ThrowThreading previous_;
};
