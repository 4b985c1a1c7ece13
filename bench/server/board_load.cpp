// board_load HOST PORT TARGET THREADS SECONDS: GETs TARGET over keep-alive
// connections from THREADS threads for SECONDS and prints the requests per
// second and the latency median and p99 (the top-runs figure of the board's
// benchmark).
#include <utility>  // before asio: Boost 1.74 uses std::exchange without it

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

// Each thread owns its io_context, connection and latency list, so the request loop shares only
// the failure counter, and the lists are merged after the join. The exit status is 2 for a wrong
// argument count, 1 when any thread failed and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: board_load HOST PORT TARGET THREADS SECONDS\n");
    return 2;
  }
  const std::string host = argv[1], port = argv[2], target = argv[3];
  const int threads = std::atoi(argv[4]);
  const double seconds = std::atof(argv[5]);
  std::atomic<long> failures{0};
  // Sized before any thread starts: the threads append to their own list by index, so the outer
  // vector must not grow under them.
  std::vector<std::vector<double>> latencies(threads);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      boost::asio::io_context io;
      tcp::resolver resolver(io);
      beast::tcp_stream stream(io);
      beast::error_code ec;
      stream.connect(resolver.resolve(host, port), ec);
      if (ec) {
        ++failures;
        return;
      }
      // Lives as long as the connection, because a read may take in bytes beyond one response that
      // the next read needs.
      beast::flat_buffer buffer;
      http::request<http::empty_body> req{http::verb::get, target, 11};
      req.set(http::field::host, host);
      req.keep_alive(true);
      while (std::chrono::steady_clock::now() < end) {
        const auto start = std::chrono::steady_clock::now();
        http::write(stream, req, ec);
        http::response<http::string_body> res;
        if (!ec) http::read(stream, buffer, res, ec);
        // A thread stops at its first error or non-200 answer and does not reconnect, so failures
        // counts at most one per thread.
        if (ec || res.result_int() != 200) {
          ++failures;
          return;
        }
        latencies[t].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
    });
  }
  for (std::thread& t : pool) t.join();
  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  const double median = all.empty() ? 0 : all[all.size() / 2];
  // With 200 samples the index is 198, the second slowest; with one sample it is 0.
  const double p99 = all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 99 / 100)];
  std::printf("{\"requests\": %zu, \"per_second\": %.1f, \"median_ms\": %.3f, \"p99_ms\": %.3f, \"failures\": %ld}\n",
              all.size(), all.size() / seconds, median, p99, failures.load());
  return failures.load() ? 1 : 0;
}
