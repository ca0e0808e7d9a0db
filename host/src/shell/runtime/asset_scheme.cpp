/*
 * Serves the interface to WebKit from resources embedded in the program, through a custom URI
 * scheme. Registration ties the scheme to one callback, which turns a request's path into a
 * resource lookup and answers with the bytes or a 404. A flag set at registration travels as the
 * callback's user data and also enables a built-in bare page. Embedded files can be looked up by
 * folder and name prefix too, without a request.
 */
#include "shell/runtime/asset_scheme.hpp"

#include <string>
#include <string_view>

#include "platform/glib_handles.hpp"
#include "shell/runtime/asset_types.hpp"

namespace ombrel::shell {
namespace {

using platform::GBytesPtr;
using platform::GObjectPtr;

constexpr const char* kResourceRoot = "/com/ombrel/app/ui";

// A bare page that only tells the shell it is ready: what a page costs before any interface.
constexpr std::string_view kFloorPage =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Ombrel</title>"
    "<style>html,body{background:transparent;margin:0}</style></head><body>"
    "<script>window.webkit.messageHandlers.ombrel.postMessage({cmd:'shell:ready',args:{}});</script>"
    "</body></html>";

void finish(WebKitURISchemeRequest* request, GBytes* bytes, const char* mime, int status,
            const char* reason) {
  // The stream, the response and the request each take their own reference to what they are given,
  // so the caller may release its bytes on return.
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(bytes))));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), reason);
  webkit_uri_scheme_response_set_content_type(response.get(), mime);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void serve(WebKitURISchemeRequest* request, gpointer user_data) {
  const bool serve_floor = user_data != nullptr;
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  const std::string path = (raw_path == nullptr || *raw_path == '\0') ? "/" : raw_path;

  if (serve_floor && path == "/floor.html") {
    GBytesPtr bytes(g_bytes_new_static(kFloorPage.data(), kFloorPage.size()));
    finish(request, bytes.get(), "text/html; charset=utf-8", 200, "OK");
    return;
  }

  // Only exact embedded paths: no directory listing, no "..", no index fallback.
  GBytesPtr bytes;
  if (path.find("..") == std::string::npos) {
    // The path brings its own leading slash: "/index.html" looks up
    // "/com/ombrel/app/ui/index.html".
    const std::string resource = std::string(kResourceRoot) + path;
    bytes.reset(g_resources_lookup_data(resource.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr));
  }
  if (!bytes) {
    static constexpr std::string_view kNotFound = "not found";
    GBytesPtr body(g_bytes_new_static(kNotFound.data(), kNotFound.size()));
    finish(request, body.get(), "text/plain; charset=utf-8", 404, "Not Found");
    return;
  }
  finish(request, bytes.get(), content_type_for(path), 200, "OK");
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, bool serve_floor) {
  // The pointer is only a yes/no mark, never dereferenced, so it needs no destroy function.
  webkit_web_context_register_uri_scheme(context, kScheme, serve, serve_floor ? GINT_TO_POINTER(1) : nullptr,
                                         nullptr);
  // Secure so the page is a secure context; deliberately not "local" (module scripts fail CORS then).
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
}

// Takes the first match in enumeration order, so the prefix should single out one file. An unknown
// folder or no match returns the result as it was default-constructed.
EmbeddedAsset find_embedded_asset(std::string_view folder, std::string_view prefix) {
  const std::string path = std::string(kResourceRoot) + std::string(folder);
  char** names = g_resources_enumerate_children(path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  EmbeddedAsset found;
  for (char** name = names; name != nullptr && *name != nullptr; ++name) {
    // A name shorter than the prefix is compared whole, so it fails to match without reading past
    // its end.
    if (std::string_view(*name).substr(0, prefix.size()) != prefix) continue;
    const std::string resource = path + "/" + *name;
    found.bytes.reset(g_resources_lookup_data(resource.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr));
    found.name = *name;
    break;
  }
  g_strfreev(names);
  return found;
}

}  // namespace ombrel::shell
