// RunWithCleanup: runs a piece of work and then its clean-up, also when the work raises.
#pragma once

// The clean-up runs after body in every case; an error of body continues after it.
template <class Body, class Cleanup>
void RunWithCleanup(Body&& body, Cleanup&& cleanup) {
    try {
        body();
    } catch (...) {
        cleanup();
        throw;
    }
    cleanup();
}
