// The desktop's way out: libcurl, one easy handle per request, on the
// queue's own thread (the web page has FetchTransport.cpp instead).
#include "game/online/OnlineQueue.h"

#include <curl/curl.h>

#include <mutex>

namespace vexlo::online {
namespace {

std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
  auto* body = static_cast<std::string*>(out);
  constexpr std::size_t kMaxBody = std::size_t(8) << 20;
  // libcurl treats a count other than the one it passed as a write error, so a reply over 8 MiB
  // ends up as not reached.
  if (body->size() + size * count > kMaxBody) return 0;  // stops the transfer
  body->append(data, size * count);
  return size * count;
}

class CurlTransport : public Transport {
 public:
  CurlTransport() {
    static std::once_flag once;
    // Global setup has to come before the first handle and is wanted once per process, however
    // many transports are made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }

  HttpReply post(const std::string& url, const std::string& json, const std::string& token) override {
    return perform(url, &json, token);
  }
  HttpReply get(const std::string& url, const std::string& token) override { return perform(url, nullptr, token); }

 private:
  HttpReply perform(const std::string& url, const std::string* body, const std::string& token) {
    // Starts as not reached and stays so if the handle cannot be made or the transfer fails.
    HttpReply reply;
    CURL* curl = curl_easy_init();
    if (!curl) return reply;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/json");
    const std::string auth = "Authorization: Bearer " + token;
    if (!token.empty()) headers = curl_slist_append(headers, auth.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // Requests run off the main thread, where libcurl must not use signals for its timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    if (body) {
      // libcurl keeps this pointer without copying, so the body must outlive the transfer; the
      // blocking call ensures that. Setting it also turns the request into a POST.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    }
    // An HTTP error such as 404 or 503 is still CURLE_OK here; the caller judges the status.
    if (curl_easy_perform(curl) == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
      reply.reached = true;
      reply.status = static_cast<int>(status);
    }
    // The handle uses the list without copying it, so it is freed only after the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
  }
};

}  // namespace

std::unique_ptr<Transport> makeDefaultTransport() { return std::make_unique<CurlTransport>(); }

}  // namespace vexlo::online
