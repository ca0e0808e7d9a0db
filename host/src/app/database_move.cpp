#include "app/database_move.hpp"

#include <system_error>

namespace ombrel {

namespace fs = std::filesystem;

void move_database_once(const std::optional<fs::path>& app_config_dir,
                        const std::optional<fs::path>& user_config_dir) {
  std::error_code error;
  if (!app_config_dir) return;
  const fs::path target = *app_config_dir / "ombrel.db";
  // A file we cannot even look at is treated as present: never risk replacing a database.
  if (fs::exists(target, error) || error) return;
  if (!user_config_dir) return;
  const fs::path source = *user_config_dir / "ombrel" / "ombrel.db";
  if (!fs::exists(source, error) || error) return;

  fs::create_directories(*app_config_dir, error);
  if (error) return;
  // Through a temporary name, so an interrupted copy never leaves a half database under the real name.
  const fs::path partial = *app_config_dir / "ombrel.db.copying";
  if (!fs::copy_file(source, partial, fs::copy_options::overwrite_existing, error) || error) {
    fs::remove(partial, error);
    return;
  }
  fs::rename(partial, target, error);
  if (error) fs::remove(partial, error);
}

}  // namespace ombrel
