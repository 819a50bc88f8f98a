/*
 * Sends HTTP POST requests through libcurl on one worker thread, so the caller never waits for the
 * network. Post puts the request into a Mailbox shared by two sides: an Exchange, which the caller
 * polls, and a Transfer, which the worker drives through redirects to a result. Finish fills in
 * the error and then raises `finished`, which hands the response to the caller. Destroying the
 * Exchange raises `aborted`, and the worker drops the transfer on its next round.
 */
#include "services/http/CurlHttpClient.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <list>
#include <mutex>
#include <thread>

namespace tolvane {
namespace {

constexpr int MaxRedirects = 5;
constexpr int BusyPollMilliseconds = 50; // how soon an abort is noticed
constexpr int IdlePollMilliseconds = 60'000;

// Turns a C release function into a deleter type without state, so a unique_ptr can own a libcurl
// object.
template <auto Free>
struct FreeWith {
    void operator()(auto* pointer) const { Free(pointer); }
};

struct Origin {
    std::string scheme;
    std::string host;
    std::string port;

    bool operator==(const Origin&) const = default;
    // libcurl returns an IPv6 host with its brackets, hence "[::1]".
    bool IsLoopback() const { return host == "localhost" || host == "127.0.0.1" || host == "[::1]"; }
};

std::optional<Origin> OriginOf(const char* url) {
    const std::unique_ptr<CURLU, FreeWith<curl_url_cleanup>> parsed(curl_url());
    if (curl_url_set(parsed.get(), CURLUPART_URL, url, 0) != CURLUE_OK) {
        return std::nullopt;
    }
    const auto part = [&](CURLUPart which) {
        char* text = nullptr;
        // The flag fills in the scheme's default port, so an https URL without a port equals one
        // that spells out 443.
        curl_url_get(parsed.get(), which, &text, CURLU_DEFAULT_PORT);
        const std::unique_ptr<char, FreeWith<curl_free>> owned(text);
        return std::string(text ? text : "");
    };
    return Origin{part(CURLUPART_SCHEME), part(CURLUPART_HOST), part(CURLUPART_PORT)};
}

/// What the two threads share of one request. `response` belongs to the worker until `finished` is set.
struct Mailbox {
    HttpRequest request;
    HttpResponse response;
    std::atomic<bool> finished = false;
    std::atomic<bool> aborted = false;
};

class Exchange final : public HttpExchange {
public:
    explicit Exchange(std::shared_ptr<Mailbox> mailbox) : _mailbox(std::move(mailbox)) {}
    ~Exchange() override { _mailbox->aborted = true; }

    std::optional<HttpResponse> TakeResponse() override {
        // The flag is taken down as it is read, so the response is handed out once; later calls
        // return nothing.
        if (!_mailbox->finished.exchange(false)) {
            return std::nullopt;
        }
        return std::move(_mailbox->response);
    }

private:
    std::shared_ptr<Mailbox> _mailbox;
};

/// One request on the worker's side, through all its redirects.
class Transfer {
public:
    // The deadline reads the timeout through `_mailbox`, which must stay declared before it. Time
    // runs from the moment the worker picks the request up, and one deadline covers all redirects.
    Transfer(CURLM* multi, std::shared_ptr<Mailbox> mailbox, const std::string& certificateFile)
        : _multi(multi),
          _mailbox(std::move(mailbox)),
          _deadline(std::chrono::steady_clock::now() + _mailbox->request.timeout) {
        if (std::string refusal = Refusal(); !refusal.empty()) {
            Finish(std::move(refusal));
            return;
        }
        Configure(certificateFile);
        Send(_mailbox->request.url);
    }

    // libcurl holds `this` as the target of OnData, so a Transfer must keep its address. That is
    // also why the worker keeps them in a std::list.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The handle has to leave the multi handle before `_easy` frees it, which happens after this
    // body.
    ~Transfer() { curl_multi_remove_handle(_multi, _easy.get()); }

    bool IsOver() const { return _over || _mailbox->aborted; }
    bool Owns(const CURL* easy) const { return _easy.get() == easy; }

    void OnReply(CURLcode result) {
        long status = 0;
        char* location = nullptr;
        curl_easy_getinfo(_easy.get(), CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(_easy.get(), CURLINFO_REDIRECT_URL, &location);
        _mailbox->response.status = static_cast<int>(status);

        // Checked first, because a reply that OnData stopped also arrives here as a general write
        // error from libcurl.
        if (_oversized) {
            Finish("The reply is too large");
        } else if (result != CURLE_OK) {
            Finish(curl_easy_strerror(result));
        } else if (location) {
            // libcurl isn't told to follow redirects itself, so it only reports the target. The
            // parameter makes a string of it before the handle that owns the text is used again.
            FollowRedirect(status, location);
        } else {
            Finish(status >= 400 ? fmt::format("HTTP error {}", status) : "");
        }
    }

private:
    std::string Refusal() {
        // Configure and FollowRedirect rely on this origin, so the check has to run before either.
        _origin = OriginOf(_mailbox->request.url.c_str());
        if (!_origin) {
            return "Malformed URL";
        }
        if (_origin->scheme != "https" && !(_origin->scheme == "http" && _origin->IsLoopback())) {
            return "Only HTTPS is spoken to other machines";
        }
        // A line break inside a name or value could otherwise add a header of its own.
        for (const auto& [name, value] : _mailbox->request.headers) {
            if (!IsSafeHeaderText(name) || !IsSafeHeaderText(value)) {
                return "A header contains a control character";
            }
        }
        return _easy ? "" : "Out of memory";
    }

    void Configure(const std::string& certificateFile) {
        const HttpRequest& request = _mailbox->request;
        for (const auto& [name, value] : request.headers) {
            _headers.reset(curl_slist_append(_headers.release(), fmt::format("{}: {}", name, value).c_str()));
        }
        Set(CURLOPT_HTTPHEADER, _headers.get());
        // libcurl keeps this pointer without copying the body, so the request must stay unchanged
        // in the mailbox while the transfer lives. Setting it also makes the request a POST; the
        // explicit size lets the body contain zero bytes.
        Set(CURLOPT_POSTFIELDS, request.body.c_str());
        Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        Set(CURLOPT_WRITEFUNCTION, &Transfer::OnData);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_SSL_VERIFYPEER, 1L);
        Set(CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps libcurl from using signals for its timeouts, which doesn't go together with
        // several threads.
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_QUICK_EXIT, 1L); // an abort doesn't wait for a name lookup that hangs
        if (!certificateFile.empty()) {
            Set(CURLOPT_CAINFO, certificateFile.c_str());
        }
        if (_origin->IsLoopback()) {
            // An empty string turns off even a proxy named in the environment; to a proxy,
            // "localhost" would mean its own machine.
            Set(CURLOPT_PROXY, "");
        }
    }

    void Send(const std::string& url) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(_deadline - std::chrono::steady_clock::now());
        Set(CURLOPT_URL, url.c_str());
        // Each hop gets what is left: with a timeout of 10 s and 3 s spent, a redirect has 7,000
        // ms. Zero would mean no limit to libcurl, so a deadline that has passed becomes 1 ms.
        Set(CURLOPT_TIMEOUT_MS, std::max<long>(1, left.count()));
        curl_multi_add_handle(_multi, _easy.get());
    }

    void FollowRedirect(long status, const std::string& location) {
        // The next hop sends the same headers again, so scheme, host and port must all match; a
        // step from https down to http is refused too. A malformed target has no origin and fails
        // the same comparison.
        if (OriginOf(location.c_str()) != _origin) {
            Finish("Refused a redirect to another host");
            return;
        }
        // The fifth redirect is still followed; the sixth makes the count 6 and ends the request.
        if (++_redirects > MaxRedirects) {
            Finish("Too many redirects");
            return;
        }
        // libcurl won't add a handle that is still in the multi handle, and Send adds it again.
        curl_multi_remove_handle(_multi, _easy.get());
        // 303 asks for the result to be fetched with GET. After other redirects the same POST goes
        // out again.
        if (status == 303) {
            Set(CURLOPT_HTTPGET, 1L);
        }
        // Drops the redirect's own body, which would otherwise stand before the real reply and
        // count towards its size.
        _mailbox->response = {};
        Send(location);
    }

    void Finish(std::string error) {
        _mailbox->response.error = std::move(error);
        // Must come after the last write to the response: from here on the caller may move it
        // away.
        _mailbox->finished = true;
        _over = true;
    }

    static std::size_t OnData(char* data, std::size_t, std::size_t size, void* transfer) {
        auto& self = *static_cast<Transfer*>(transfer);
        std::string& body = self._mailbox->response.body;
        // The body never exceeds the limit, so the subtraction can't wrap. With a limit of 1,000
        // and 900 received, 100 more bytes fit and 150 don't; returning 0 then makes libcurl stop
        // the transfer.
        if (size > self._mailbox->request.maxReplyBytes - body.size()) {
            self._oversized = true;
            return 0;
        }
        body.append(data, size);
        return size;
    }

    // curl_easy_setopt is variadic and converts nothing, so callers must pass the exact type an
    // option expects, such as 1L and not 1.
    void Set(CURLoption option, auto value) { curl_easy_setopt(_easy.get(), option, value); }

    CURLM* _multi;
    std::shared_ptr<Mailbox> _mailbox;
    std::chrono::steady_clock::time_point _deadline;
    std::optional<Origin> _origin;
    std::unique_ptr<curl_slist, FreeWith<curl_slist_free_all>> _headers;
    std::unique_ptr<CURL, FreeWith<curl_easy_cleanup>> _easy{curl_easy_init()};
    int _redirects = 0;
    bool _oversized = false;
    bool _over = false;
};

} // namespace

class CurlHttpClient::Worker {
public:
    explicit Worker(std::string certificateFile)
        : _certificateFile(std::move(certificateFile)), _thread([this](const std::stop_token& stop) { Run(stop); }) {}

    void Enqueue(std::shared_ptr<Mailbox> mailbox) {
        const std::scoped_lock lock(_mutex);
        _waiting.push_back(std::move(mailbox));
        // If the worker hasn't created `_multi` yet, this does nothing, and nothing is lost: the
        // loop's first round finds the mailbox in `_waiting`.
        Wake();
    }

private:
    void Run(const std::stop_token& stop) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        {
            const std::scoped_lock lock(_mutex);
            _multi.reset(curl_multi_init());
        }
        // Without this, destroying the client could wait for an idle poll to run out. Requests
        // still under way at that point are dropped without a response.
        const std::stop_callback wakeOnStop(stop, [this] { Wake(); });

        std::list<Transfer> transfers;
        while (!stop.stop_requested()) {
            for (std::shared_ptr<Mailbox>& mailbox : TakeWaiting()) {
                transfers.emplace_back(_multi.get(), std::move(mailbox), _certificateFile);
            }
            Advance(transfers);
            // Also clears out transfers that were refused in their constructor and never reached
            // libcurl.
            transfers.remove_if([](const Transfer& transfer) { return transfer.IsOver(); });
            // Dropping an Exchange only sets a flag, so running transfers need the short poll.
            // When idle, a new request or a stop wakes the poll early, and a wakeup sent just
            // before it begins still counts.
            curl_multi_poll(_multi.get(), nullptr, 0, transfers.empty() ? IdlePollMilliseconds : BusyPollMilliseconds,
                            nullptr);
        }
    }

    void Advance(std::list<Transfer>& transfers) {
        int count = 0;
        curl_multi_perform(_multi.get(), &count);
        while (const CURLMsg* message = curl_multi_info_read(_multi.get(), &count)) {
            const auto owner = std::ranges::find_if(
                transfers, [&](const Transfer& transfer) { return transfer.Owns(message->easy_handle); });
            if (message->msg == CURLMSG_DONE && owner != transfers.end()) {
                // A redirect removes the handle, which invalidates `message`; the result is passed
                // by value and `message` isn't read again.
                owner->OnReply(message->data.result);
            }
        }
    }

    std::vector<std::shared_ptr<Mailbox>> TakeWaiting() {
        const std::scoped_lock lock(_mutex);
        // Taking the whole list at once keeps the lock short; the transfers are set up after it is
        // released.
        return std::exchange(_waiting, {});
    }

    void Wake() {
        if (_multi) {
            curl_multi_wakeup(_multi.get());
        }
    }

    std::string _certificateFile;
    std::mutex _mutex; // guards `_waiting` and the creation of `_multi`
    std::vector<std::shared_ptr<Mailbox>> _waiting;
    std::unique_ptr<CURLM, FreeWith<curl_multi_cleanup>> _multi;
    std::jthread _thread; // last, so that it is joined before the rest goes
};

CurlHttpClient::CurlHttpClient(std::string certificateFile) : _certificateFile(std::move(certificateFile)) {}

CurlHttpClient::~CurlHttpClient() = default;

std::unique_ptr<HttpExchange> CurlHttpClient::Post(HttpRequest request) {
    // The thread and libcurl start with the first request, so a client that never posts costs
    // neither.
    if (!_worker) {
        _worker = std::make_unique<Worker>(_certificateFile);
    }
    auto mailbox = std::make_shared<Mailbox>();
    mailbox->request = std::move(request);
    _worker->Enqueue(mailbox);
    return std::make_unique<Exchange>(std::move(mailbox));
}

} // namespace tolvane
