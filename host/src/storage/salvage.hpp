#pragma once
// What a connection to a file damaged under it can still read — pages it holds in memory or finds in its
// log — copied into a fresh database, table by table, as far as each table reads.

#include <sqlite3.h>

#include <cstddef>

namespace ombrel {

// Creates the tables and indexes of `from` in `to` (which has none of them) and copies their rows; a table
// that stops reading keeps the rows read before. Answers the number of rows copied.
std::size_t copy_readable_rows(sqlite3* from, sqlite3* to);

}  // namespace ombrel
