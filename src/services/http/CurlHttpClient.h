#pragma once

#include "services/http/HttpClient.h"

namespace tolvane {

/// HTTP over libcurl, with the server's certificate and name verified.
/// All of libcurl's work happens on one thread of its own, started by the first request: reading the root certificates
/// alone takes longer than a frame.
class CurlHttpClient final : public HttpClient {
public:
    /// `certificateFile` replaces the system's root certificates when it is not empty.
    explicit CurlHttpClient(std::string certificateFile = {});
    ~CurlHttpClient() override;

    std::unique_ptr<HttpExchange> Post(HttpRequest request) override;

private:
    class Worker;

    std::string _certificateFile;
    std::unique_ptr<Worker> _worker;
};

} // namespace tolvane
