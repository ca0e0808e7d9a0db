#include "storage/sql_service.hpp"

#include <utility>

namespace ombrel {

void SqlService::run(SqlRequest request, std::function<void(Result<std::string>)> done) {
  worker_.post([requests = requests_.get(), request = std::move(request), done = std::move(done)] {
    Result<std::string> outcome = Error{ErrorKind::storage, {}};
    try {
      outcome = requests->run(request);
    } catch (const std::exception& error) {
      // A result too large to hold, for one: the page must hear that its request failed.
      outcome = Error{ErrorKind::storage, std::string("the database request failed: ") + error.what()};
    }
    done(std::move(outcome));
  });
}

}  // namespace ombrel
