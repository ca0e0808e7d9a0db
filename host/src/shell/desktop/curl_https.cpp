/*
 * Downloads over HTTPS with libcurl, either into one string or chunk by chunk to a callback. Both
 * public calls build a Sink and hand it to transfer, which blocks until the transfer ends.
 * Meanwhile libcurl calls on_data with the bytes and on_progress to ask whether to go on. The
 * cancelled_ flag is the only state transfers share, as each has its own handle.
 */
#include "shell/desktop/curl_https.hpp"

#include <curl/curl.h>

#include <functional>
#include <memory>

namespace ombrel::shell {

// Lives on the caller's stack for one transfer. The fetch methods fill in the cap and the writer;
// transfer sets cancelled before libcurl can call back.
struct CurlHttps::Sink {
  std::size_t max_bytes = 0;
  std::size_t received = 0;
  const std::atomic<bool>* cancelled = nullptr;
  std::function<bool(const char*, std::size_t)> write;  // false: stop
};

namespace {

Error network(std::string text) { return Error{ErrorKind::platform, std::move(text)}; }

std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) {
  auto& sink = *static_cast<CurlHttps::Sink*>(user);
  const std::size_t bytes = size * count;
  // Counted before writing, so no byte beyond the cap reaches the writer. With a cap of 10, chunks
  // of 6 and 4 pass, and a further chunk of 1 makes 11 and ends the transfer.
  sink.received += bytes;
  // Returning less than was given aborts the transfer.
  if (sink.received > sink.max_bytes || !sink.write(data, bytes)) return 0;
  return bytes;
}

int on_progress(void* user, curl_off_t /*dltotal*/, curl_off_t /*dlnow*/, curl_off_t /*ultotal*/,
                curl_off_t /*ulnow*/) {
  const auto& sink = *static_cast<CurlHttps::Sink*>(user);
  // A nonzero return makes libcurl abort the transfer. Nothing resets the flag, so transfers begun
  // after a cancel end this way too.
  return sink.cancelled->load() ? 1 : 0;
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

}  // namespace

// libcurl's global set-up comes before any handle is made and is paired with the clean-up in the
// destructor.
CurlHttps::CurlHttps(std::optional<std::string> ca_file) : ca_file_(std::move(ca_file)) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
}

CurlHttps::~CurlHttps() { curl_global_cleanup(); }

Result<void> CurlHttps::transfer(const std::string& url, Sink& sink, long time_limit_seconds) {
  const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return network("no transfer handle");
  CURL* handle = curl.get();
  sink.cancelled = &cancelled_;
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  // HTTPS only, also after a redirect (release archives are often served through one).
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (ca_file_) curl_easy_setopt(handle, CURLOPT_CAINFO, ca_file_->c_str());
  // Turns HTTP statuses of 400 and above into errors; otherwise the server's error page would be
  // delivered as the content.
  curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
  // Keeps libcurl from using signals for its timeouts, which is unsafe in a program with several
  // threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, time_limit_seconds);
  // A stalled server is given up after a minute below 1 byte a second.
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 60L);
  // Refuses early when the server announces too large a size. A size that is not announced is
  // caught by the count in on_data.
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.max_bytes));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
  // Progress reports are off by default, and without them on_progress would never run and cancel
  // would have no effect.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &sink);
  const CURLcode code = curl_easy_perform(handle);
  if (code != CURLE_OK) return network(curl_easy_strerror(code));
  return {};
}

Result<std::string> CurlHttps::fetch_text(const std::string& url, std::size_t max_bytes) {
  std::string body;
  Sink sink{.max_bytes = max_bytes, .write = [&body](const char* data, std::size_t size) {
              body.append(data, size);
              return true;
            }};
  // On failure the partial body is dropped and only the error is returned.
  if (auto done = transfer(url, sink, 60L); !done) return done.error();
  return body;
}

Result<void> CurlHttps::fetch_stream(const std::string& url, std::size_t max_bytes,
                                     const std::function<bool(std::string_view chunk)>& chunk) {
  // Chunks are handed over as they arrive, so the callback may have seen part of the data before
  // an error is returned. Each view is valid only during its call.
  Sink sink{.max_bytes = max_bytes, .write = [&chunk](const char* data, std::size_t size) {
              return chunk(std::string_view(data, size));
            }};
  return transfer(url, sink, 15L * 60L);
}

}  // namespace ombrel::shell
