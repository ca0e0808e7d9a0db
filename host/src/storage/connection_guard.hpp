#pragma once
// Limits what the page's statements can do to the shared connection: they reach only the one database
// file, cannot switch off what keeps it safe on disk, and cannot leave a transaction open for the next
// request (every window shares the connection).

#include <sqlite3.h>

#include "core/result.hpp"

namespace ombrel {

// Call after the host's own settings are applied (journal mode, synchronous): from then on those
// pragmas are refused.
Result<void> guard_connection(sqlite3* db);

// Call after each request with its outcome. A transaction the request left open is rolled back, and the
// request fails.
Result<void> roll_back_open_transaction(sqlite3* db, Result<void> ran);

}  // namespace ombrel
