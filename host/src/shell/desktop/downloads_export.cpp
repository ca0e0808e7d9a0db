/*
 * Exports a JSON document to the folder that downloads_folder picks from the configured Downloads
 * path and the home folder; if that fails, its error is returned and nothing is written.
 */
#include "shell/desktop/downloads_export.hpp"

#include <glib.h>

#include "workspace/export_file.hpp"

namespace ombrel::shell {

Result<std::string> DownloadsExport::export_data(const std::string& filename, const std::string& json) {
  const auto folder = downloads_folder(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD), g_get_home_dir());
  if (!folder) return folder.error();
  return write_export(*folder, filename, json);
}

}  // namespace ombrel::shell
