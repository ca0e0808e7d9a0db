#pragma once
// The database for pages: "shell:sql.load", "shell:sql.execute" and "shell:sql.select".
// Statements run on one background thread in arrival order (so one window's writes keep their
// order and a long query never stalls the windows); replies go back on the main thread.

#include <memory>

#include "services/serial_worker.hpp"
#include "services/sql_requests.hpp"
#include "shell/shell_service.hpp"

namespace ombrel::shell {

class SqlService final : public ShellService {
 public:
  // Resolves the configuration folder from the process's environment.
  SqlService();
  bool handle(WebWindow& sender, const PageMessage& message, MessageReply& reply) override;

 private:
  // Touched only on the worker's thread. Declared before the worker, so the worker (which runs
  // the jobs still queued when it stops) is destroyed first.
  std::unique_ptr<SqlRequests> requests_;
  SerialWorker worker_;
};

}  // namespace ombrel::shell
