#pragma once
// Jobs that any thread can hand to the main (GTK) thread.

#include <functional>

namespace ombrel::shell {

// Runs `job` on the main loop's thread, in the order posted. Safe from any thread.
void post_to_main(std::function<void()> job);

}  // namespace ombrel::shell
