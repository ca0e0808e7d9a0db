/*
 * Exports a JSON document by passing the Downloads folder GLib reports to write_export, whose
 * result is returned; without such a folder nothing is written.
 */
#include "shell/adapters/downloads_export.hpp"

#include <glib.h>

#include "workspace/export_file.hpp"

namespace ombrel::shell {

Result<std::string> DownloadsExport::export_data(const std::string& filename, const std::string& json) {
  const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (downloads == nullptr) {
    return Error{ErrorKind::platform, "no downloads dir: the Downloads folder is not configured"};
  }
  return write_export(downloads, filename, json);
}

}  // namespace ombrel::shell
