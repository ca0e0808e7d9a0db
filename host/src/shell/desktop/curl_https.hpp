#pragma once
// The updater's HTTPS over libcurl: HTTPS only (redirects included), certificates always verified, size
// caps and time limits, and transfers that end early when the process winds down.

#include <atomic>
#include <optional>
#include <string>

#include "update/updater.hpp"

namespace ombrel::shell {

class CurlHttps final : public HttpsPort {
 public:
  // `ca_file`: a CA bundle to trust instead of the system's (test builds only pass one).
  explicit CurlHttps(std::optional<std::string> ca_file = std::nullopt);
  ~CurlHttps() override;
  CurlHttps(const CurlHttps&) = delete;
  CurlHttps& operator=(const CurlHttps&) = delete;

  Result<std::string> fetch_text(const std::string& url, std::size_t max_bytes) override;
  Result<void> fetch_stream(const std::string& url, std::size_t max_bytes,
                            const std::function<bool(std::string_view chunk)>& chunk) override;

  // Ends every transfer at its next progress report; safe from any thread.
  void cancel() { cancelled_ = true; }

  // Where one transfer's bytes go (libcurl's callbacks reach it).
  struct Sink;

 private:
  Result<void> transfer(const std::string& url, Sink& sink, long time_limit_seconds);

  std::optional<std::string> ca_file_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace ombrel::shell
