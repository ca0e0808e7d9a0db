#pragma once
// Earlier versions kept the database in "ombrel/ombrel.db" inside the user's configuration
// folder; start-up copies it once into the application's own folder.

#include <filesystem>
#include <optional>

namespace ombrel {

// Copies <user_config_dir>/ombrel/ombrel.db to <app_config_dir>/ombrel.db when the latter does not
// exist and the former does, as one consistent database: what the old one's write-ahead log holds is
// included. nullopt stands for a folder that could not be resolved. Every failure (an old file that is
// no database included) is ignored; the old files stay where they are, unchanged.
void move_database_once(const std::optional<std::filesystem::path>& app_config_dir,
                        const std::optional<std::filesystem::path>& user_config_dir);

}  // namespace ombrel
