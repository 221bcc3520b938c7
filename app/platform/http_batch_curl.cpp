// Many HTTP(S) GETs at once through libcurl's multi interface, the same on every system.
#include <curl/curl.h>

#include <algorithm>
#include <limits>
#include <list>
#include <memory>
#include <string>

#include "platform/curl_transfer.hpp"
#include "platform/http_batch.hpp"

namespace clip2md::platform {
namespace {

using Clock = std::chrono::steady_clock;

// How long one wait for network activity may last; only bounds how late a finished wait is
// noticed when libcurl has nothing to say.
constexpr int POLL_MILLISECONDS = 1000;

// A transfer is not started with less time than this left: over the internet a request and its
// answer rarely take less, so it would only cost the server a request it cannot finish.
constexpr std::chrono::milliseconds SHORTEST_START{200};

// The deleter fetches the table again through library(), so a Multi can only be destroyed after
// libcurl has been loaded, which making one already requires.
struct MultiCleanup {
    void operator()(CURLM* multi) const { curl::library().multi_cleanup(multi); }
};
using Multi = std::unique_ptr<CURLM, MultiCleanup>;

// One GET in flight. Once configure() has run, libcurl holds pointers to the struct itself and to
// error_text, so it must neither move nor be destroyed before its handle has left the multi
// handle.
struct Transfer {
    std::size_t index = 0;
    BatchReceiver* receiver = nullptr;
    std::uint64_t body_limit = 0;
    curl::Easy easy;
    std::string address;
    // Stays empty when libcurl has nothing specific to say; transfer_error() then falls back to
    // the general text for the result code.
    char error_text[CURL_ERROR_SIZE] = "";
    bool head_seen = false;
    bool refused = false;
    bool too_large = false;
    // Body bytes passed on so far, counted after decompression; never more than body_limit.
    std::uint64_t received = 0;
};

// content_type is a view of memory that belongs to the handle, so a receiver that needs it after
// accept() returns has to copy it.
BatchResponseHead head_of(CURL* handle) {
    BatchResponseHead head;
    curl::library().easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &head.status);
    head.content_type = curl::text_info(handle, CURLINFO_CONTENT_TYPE);
    // libcurl reports -1 when the answer gave no length, which leaves announced_length empty; an
    // announced 0 is kept as a real length.
    curl_off_t announced = -1;
    if (curl::library().easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) ==
            CURLE_OK &&
        announced >= 0) {
        head.announced_length = static_cast<std::uint64_t>(announced);
    }
    return head;
}

// The head is offered once, at the first piece of the final answer's body: libcurl passes on no
// body of a redirect it follows, so by then the status and type are the final answer's.
bool accepted(Transfer& transfer) {
    if (!transfer.head_seen) {
        transfer.head_seen = true;
        transfer.refused = !transfer.receiver->accept(transfer.index, head_of(transfer.easy.get()));
    }
    return !transfer.refused;
}

std::size_t stream(char* data, std::size_t size, std::size_t count, void* user) {
    Transfer& transfer = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    if (!accepted(transfer)) {
        return 0;  // anything short of length aborts the transfer
    }
    // Subtracting cannot wrap because received never passes body_limit, whereas adding length to
    // received could overflow with a huge limit. With a limit of 100 and 90 received, a piece of
    // 10 still fits and one of 11 ends the transfer.
    if (length > transfer.body_limit - transfer.received) {
        transfer.too_large = true;
        return 0;
    }
    transfer.received += length;
    if (!transfer.receiver->receive(transfer.index, {data, length})) {
        transfer.refused = true;
        return 0;
    }
    return length;
}

// The flags are looked at before the result code: when stream() stops a transfer, libcurl reports
// just a write error, and only the flags tell a refusal from a body that grew too long. A refusal
// of an empty body shows up here despite CURLE_OK.
std::optional<HttpError> outcome(Transfer& transfer, CURLcode result) {
    if (result == CURLE_OK) {
        // An empty body never reached stream().
        if (accepted(transfer)) {
            return std::nullopt;
        }
    }
    if (transfer.refused) {
        return HttpError(HttpFailure::transfer, "refused by the receiver: " + transfer.address);
    }
    if (transfer.too_large) {
        return HttpError(HttpFailure::too_large,
                         "the body passed the size limit: " + transfer.address);
    }
    return curl::transfer_error(transfer.easy.get(), result, transfer.error_text,
                                transfer.head_seen);
}

// Runs on the calling thread alone: start_transfers() fills the free places, run() drives libcurl,
// and end_finished_transfers() reports results and frees places again.
class Batch {
  public:
    Batch(std::span<const std::string> urls, const BatchSettings& settings, BatchReceiver& receiver)
        : urls_(urls),
          settings_(settings),
          receiver_(receiver),
          multi_(curl::library().multi_init()),
          headers_(curl::header_list(settings.headers)),
          deadline_(Clock::now() + std::chrono::seconds(curl::capped(
                                       static_cast<long>(settings.time_limit.count())))) {
        if (!multi_) {
            throw HttpError(HttpFailure::transfer, "libcurl could not make a batch");
        }
    }

    // After a normal run() the list is empty; handles remain only when an exception cut it short.
    // They must leave the multi handle before either is cleaned up.
    ~Batch() {
        for (Transfer& transfer : running_) {
            curl::library().multi_remove_handle(multi_.get(), transfer.easy.get());
        }
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void run() {
        for (;;) {
            start_transfers();
            if (running_.empty()) {
                return;
            }
            int still_running = 0;
            curl::library().multi_perform(multi_.get(), &still_running);
            // Waits only when nothing ended in this round, since an ended transfer has freed a
            // place that the next address can take at once.
            if (end_finished_transfers() == 0 && still_running > 0) {
                curl::library().multi_poll(multi_.get(), nullptr, 0, POLL_MILLISECONDS, nullptr);
            }
        }
    }

  private:
    // next_ moves on before the attempt, so an address that fails to start is reported once and
    // not tried again. It takes no place either: with 4 parallel and a malformed second address,
    // the first, third, fourth and fifth run. Once the time is up, this loop drains all remaining
    // addresses as timeouts.
    void start_transfers() {
        const std::size_t parallel = std::max<std::size_t>(settings_.parallel, 1);
        while (running_.size() < parallel && next_ < urls_.size()) {
            const std::size_t index = next_++;
            try {
                start(index);
            } catch (const HttpError& error) {
                receiver_.finished(index, error);
            }
        }
    }

    void start(std::size_t index) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
        // left may be negative by now. Passing this check also keeps it from reaching libcurl as
        // 0, which would mean no time limit at all.
        if (left < SHORTEST_START) {
            throw HttpError(HttpFailure::timeout,
                            "the time for the whole batch ran out before " + urls_[index]);
        }
        // Built outside the list, so a bad address or a missing handle throws with running_
        // unchanged.
        Transfer transfer;
        transfer.index = index;
        transfer.receiver = &receiver_;
        transfer.body_limit = settings_.body_limit;
        transfer.address = curl::checked_url(urls_[index]);
        transfer.easy = curl::new_transfer();
        running_.push_back(std::move(transfer));
        Transfer& placed = running_.back();  // a list: its address stays put for libcurl
        try {
            // Only after the move into the list, because the pointers given to libcurl must be
            // those of the final place.
            configure(placed, left.count());
            if (curl::library().multi_add_handle(multi_.get(), placed.easy.get()) != CURLM_OK) {
                throw HttpError(HttpFailure::transfer, "libcurl could not start " + urls_[index]);
            }
        } catch (...) {
            // Keeps running_ to transfers that the multi handle has accepted, as the destructor
            // and run() expect.
            running_.pop_back();
            throw;
        }
    }

    void configure(Transfer& transfer, long left_ms) {
        CURL* handle = transfer.easy.get();
        curl::set(handle, CURLOPT_URL, transfer.address.c_str());
        // libcurl does not copy the list; all transfers share headers_, which must outlive them.
        curl::set(handle, CURLOPT_HTTPHEADER, headers_.get());
        curl::set(handle, CURLOPT_WRITEFUNCTION, &stream);
        curl::set(handle, CURLOPT_WRITEDATA, &transfer);
        // Lets end_finished_transfers() get from a finished handle back to its Transfer.
        curl::set(handle, CURLOPT_PRIVATE, &transfer);
        curl::set(handle, CURLOPT_ERRORBUFFER, transfer.error_text);
        // curl_off_t is signed, so a larger limit is clamped rather than turned negative; stream()
        // still applies the exact one.
        const curl_off_t limit = static_cast<curl_off_t>(
            std::min<std::uint64_t>(settings_.body_limit, std::numeric_limits<curl_off_t>::max()));
        curl::apply_download_rules(handle, limit, left_ms, settings_.cookie_file);
    }

    std::size_t end_finished_transfers() {
        std::size_t ended = 0;
        int waiting = 0;
        while (CURLMsg* message = curl::library().multi_info_read(multi_.get(), &waiting)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            void* data = nullptr;
            curl::library().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &data);
            const auto done = std::find_if(running_.begin(), running_.end(),
                                           [&](const Transfer& t) { return &t == data; });
            // Must come before multi_remove_handle(), after which message is no longer valid, and
            // before the erase, which destroys the handle and error text it reads.
            const std::optional<HttpError> failure = outcome(*done, message->data.result);
            curl::library().multi_remove_handle(multi_.get(), done->easy.get());
            // Copied because the erase destroys the Transfer.
            const std::size_t index = done->index;
            running_.erase(done);
            ++ended;
            receiver_.finished(index, failure);
        }
        return ended;
    }

    std::span<const std::string> urls_;
    const BatchSettings& settings_;
    BatchReceiver& receiver_;
    Multi multi_;
    curl::HeaderList headers_;
    Clock::time_point deadline_;
    // Addresses before this one have been started or reported as failed.
    std::size_t next_ = 0;
    // Declared after multi_ and headers_, so its handles are destroyed before both.
    std::list<Transfer> running_;
};

}  // namespace

void http_get_many(std::span<const std::string> urls, const BatchSettings& settings,
                   BatchReceiver& receiver) {
    // When libcurl cannot start or make the batch, each address ends with that failure, as the
    // receiver was promised.
    std::unique_ptr<Batch> batch;
    // Nothing has been reported when either step throws, so the loop below gives each address its
    // single finished() call. run() stays outside the try, as by then some addresses may have had
    // theirs.
    try {
        curl::initialise_once();
        batch = std::make_unique<Batch>(urls, settings, receiver);
    } catch (const HttpError& error) {
        for (std::size_t index = 0; index < urls.size(); ++index) {
            receiver.finished(index, error);
        }
        return;
    }
    batch->run();
}

}  // namespace clip2md::platform
