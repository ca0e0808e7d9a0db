/*
 * Opens the probe window through the shell; while a window with that label exists, another call
 * does nothing.
 */
#include "shell/runtime/automation_service.hpp"

namespace ombrel::shell {

void AutomationService::open_probe() {
  if (app_.find_window("probe") != nullptr) return;
  WindowSpec spec;
  spec.title = "Ombrel probe";
  spec.width = 420;
  spec.height = 320;
  WebWindow& window = app_.create_window("probe", "index.html?window=settings", spec);
  window.load();
  window.show();
}

}  // namespace ombrel::shell
