#include "app/tray_actions.hpp"

#include <memory>
#include <utility>

namespace ombrel {

namespace {

// A menu entry has nobody to answer: whatever the command replies is dropped, as failed window
// operations are.
class DroppedReply final : public ReplyPort {
 public:
  void resolve(std::string /*json_text*/) override {}
  void reject(std::string /*text*/) override {}
  void abandon() override {}
};

}  // namespace

void TrayActions::emit(std::string event, Json payload) {
  page_link_.emit(std::move(event), std::move(payload));
}

void TrayActions::quit() { process_.exit(0); }

void TrayActions::restart_to_update() {
  // The pages see "app:restarting" and their writes land before the loop ends.
  page_link_.when_pages_settled([this] { process_.restart(); });
}

void TrayActions::open_secondary(const std::string& kind) {
  // The menu belongs with the main window: the command sees it as the caller.
  commands_.dispatch("open_secondary", Json{{"kind", kind}},
                     CommandCall{"main", Reply(std::make_unique<DroppedReply>())});
}

void TrayActions::check_for_update() {
  if (update_check_) update_check_();
}

}  // namespace ombrel
