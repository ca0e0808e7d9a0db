#pragma once
// The page's database behind the command registry. Requests run on one background thread in arrival order,
// so one window's writes keep their order and a long query never stalls the windows.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "commands/sql_commands.hpp"
#include "storage/serial_worker.hpp"
#include "storage/sql_requests.hpp"

namespace ombrel {

class SqlService final : public SqlPort {
 public:
  explicit SqlService(std::optional<std::filesystem::path> config_dir, SetAsideReport on_set_aside = {})
      : requests_(std::make_unique<SqlRequests>(std::move(config_dir), std::move(on_set_aside))) {}

  void run(SqlRequest request, std::function<void(Result<std::string>)> done) override;

 private:
  // Touched only on the worker's thread. Declared before the worker, so the worker (which runs the jobs still
  // queued when it stops) is destroyed first.
  std::unique_ptr<SqlRequests> requests_;
  SerialWorker worker_;
};

}  // namespace ombrel
