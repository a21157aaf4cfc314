#pragma once

#include "platform/sound/pulse/PulseConnection.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Requests to the sound server over one connection, made with its lock held,
// each awaited no later than one deadline: a server that hangs costs the
// caller a bounded wait, never more. A request is given the callback and the
// data to pass on, for example
//   requests.succeeds([&](auto done, void* data) {
//     return pa_context_unload_module(requests.context(), index, done, data);
//   });
class PulseRequests {
 public:
  PulseRequests(PulseConnection& connection, std::chrono::milliseconds budget);

  PulseConnection& connection() const { return connection_; }
  pa_context* context() const { return connection_.context(); }

  // Waits for an operation whose callback calls the connection's signal(),
  // within what is left of the budget; takes it over. False when it is null
  // or did not finish.
  bool await(pa_operation* operation);

  // A request answered with success or failure (pa_context_success_cb_t).
  template <typename Request>
  bool succeeds(Request request) {
    struct Outcome {
      PulseConnection* connection;
      bool succeeded = false;
    } outcome{&connection_};
    const pa_context_success_cb_t done = [](pa_context*, int success, void* data) {
      auto* outcome = static_cast<Outcome*>(data);
      outcome->succeeded = success != 0;
      outcome->connection->signal();
    };
    return await(request(done, &outcome)) && outcome.succeeded;
  }

  // A request answered with the index of what it made (pa_context_index_cb_t);
  // none when the server refused it.
  template <typename Request>
  std::optional<uint32_t> newIndex(Request request) {
    struct Made {
      PulseConnection* connection;
      uint32_t index = PA_INVALID_INDEX;
    } made{&connection_};
    const pa_context_index_cb_t done = [](pa_context*, uint32_t index, void* data) {
      auto* made = static_cast<Made*>(data);
      made->index = index;
      made->connection->signal();
    };
    if (!await(request(done, &made)) || made.index == PA_INVALID_INDEX) return std::nullopt;
    return made.index;
  }

  // A request answered with a list of `Info` entries (the get_*_info_list and
  // get_*_info_by_name requests), each converted by `convert`; none when it
  // went unanswered or the server reported an error (an unknown name, say).
  template <typename Info, typename Request, typename Convert>
  auto list(Request request, Convert convert)
      -> std::optional<std::vector<std::invoke_result_t<Convert&, const Info&>>> {
    using Item = std::invoke_result_t<Convert&, const Info&>;
    struct Listing {
      PulseConnection* connection;
      Convert& convert;
      std::vector<Item> items;
      bool failed = false;
    } listing{&connection_, convert, {}};
    void (*const entry)(pa_context*, const Info*, int, void*) = [](pa_context*, const Info* info, int endOfList,
                                                                   void* data) {
      auto* listing = static_cast<Listing*>(data);
      if (endOfList < 0) listing->failed = true;
      if (endOfList != 0) {
        listing->connection->signal();
        return;
      }
      if (info) listing->items.push_back(listing->convert(*info));
    };
    if (!await(request(entry, &listing)) || listing.failed) return std::nullopt;
    return std::move(listing.items);
  }

 private:
  PulseConnection& connection_;
  const std::chrono::steady_clock::time_point deadline_;
};
