#pragma once
// The hover watcher on a thread of its own, over an X connection of its own.

#include <memory>

#include "core/shared_state.hpp"
#include "shell/notch/notch_panel.hpp"
#include "shell/runtime/shell_application.hpp"

namespace ombrel::shell {

// Reads the main display's size now (it is not read again), then starts the watcher for `main` on a thread
// that is never joined. false: the thread could not be created. A thread whose X connection cannot be
// opened ends at once, and the panel stays click-through.
// OMBREL_HOVER_POLL=blind makes it sample every 33 ms whatever the pointer does (a benchmark's baseline).
bool start_hover_watcher(ShellApplication& app, NotchPanel& panel, WebWindow& main,
                         const std::shared_ptr<Zone>& zone);

}  // namespace ombrel::shell
