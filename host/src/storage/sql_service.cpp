#include "storage/sql_service.hpp"

#include <utility>

namespace ombrel {

void SqlService::run(SqlRequest request, std::function<void(Result<std::string>)> done) {
  worker_.post([requests = requests_.get(), request = std::move(request), done = std::move(done)] {
    done(requests->run(request));
  });
}

}  // namespace ombrel
