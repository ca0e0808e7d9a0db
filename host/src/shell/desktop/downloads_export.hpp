#pragma once
// The export command's port: the document goes into the user's Downloads folder.

#include "commands/workspace_commands.hpp"

namespace ombrel::shell {

class DownloadsExport final : public ExportPort {
 public:
  Result<std::string> export_data(const std::string& filename, const std::string& json) override;
};

}  // namespace ombrel::shell
