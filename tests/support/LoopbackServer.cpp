#include "support/LoopbackServer.h"

#include <fmt/format.h>
#include <httplib.h>
#include <openssl/pem.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tolvane {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using SignedCertificate = std::unique_ptr<X509, decltype(&X509_free)>;

SignedCertificate SelfSign(EVP_PKEY* key) {
    SignedCertificate certificate(X509_new(), X509_free);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    X509_set_issuer_name(certificate.get(), name);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key);
    X509_sign(certificate.get(), key, EVP_sha256());
    return certificate;
}

std::string Pem(X509* certificate) {
    const std::unique_ptr<BIO, decltype(&BIO_free)> memory(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(memory.get(), certificate);
    char* text = nullptr;
    const long size = BIO_get_mem_data(memory.get(), &text);
    return {text, static_cast<std::size_t>(size)};
}

} // namespace

struct LoopbackServer::State {
    void Handle(const httplib::Request& in, httplib::Response& out) {
        std::unique_lock lock(mutex);
        requests.push_back({in.path, {in.headers.begin(), in.headers.end()}, in.body});
        const Reply reply = answer(requests.back());
        closed.wait(lock, [&] { return closing || !reply.silent; });

        out.status = reply.status;
        if (!reply.location.empty()) {
            out.set_header("Location", reply.location);
        }
        if (reply.cutShort) {
            out.set_content_provider(reply.body.size(), "application/json",
                                     [body = reply.body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         sink.write(body.data(), body.size() / 2);
                                         return false;
                                     });
        } else {
            out.set_content(reply.body, "application/json");
        }
    }

    std::function<Reply(const Request&)> answer;
    std::unique_ptr<httplib::Server> server;
    std::string certificate;
    int port = 0;
    std::mutex mutex;
    std::condition_variable closed;
    bool closing = false;
    std::vector<Request> requests;
    std::jthread thread;
};

LoopbackServer::LoopbackServer(std::function<Reply(const Request&)> answer, Scheme scheme)
    : _state(std::make_unique<State>()) {
    State& state = *_state;
    state.answer = std::move(answer);
    if (scheme == Scheme::Https) {
        const Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
        const SignedCertificate certificate = SelfSign(key.get());
        state.certificate = Pem(certificate.get());
        state.server = std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
    } else {
        state.server = std::make_unique<httplib::Server>();
    }
    // An idle connection that is kept open would hold up the server's shutdown.
    state.server->set_keep_alive_max_count(1);
    state.server->set_tcp_nodelay(true);
    state.server->Post(".*", [&state](const auto& in, auto& out) { state.Handle(in, out); });
    state.port = state.server->bind_to_any_port("127.0.0.1");
    state.thread = std::jthread([&state] { state.server->listen_after_bind(); });
    while (!state.server->is_running()) {
        std::this_thread::yield();
    }
}

LoopbackServer::~LoopbackServer() {
    {
        const std::scoped_lock lock(_state->mutex);
        _state->closing = true;
    }
    _state->closed.notify_all();
    _state->server->stop();
}

std::string LoopbackServer::Url() const {
    return fmt::format("{}://127.0.0.1:{}", _state->certificate.empty() ? "http" : "https", _state->port);
}

std::string LoopbackServer::Certificate() const {
    return _state->certificate;
}

int LoopbackServer::Port() const {
    return _state->port;
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests() const {
    const std::scoped_lock lock(_state->mutex);
    return _state->requests;
}

} // namespace tolvane
