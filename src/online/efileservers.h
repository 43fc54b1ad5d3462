#pragma once

#include <string>

namespace qv::efile {

// Where a return goes: the upload server (1 or 2, the same for FTP and HTTP) and the remote
// folder of the service centre.
struct UploadRoute {
    int server = 2;
    std::string folder;
};

// The route of the federal ServiceCenter text, compared upper-cased; anything unlisted,
// the empty text included, goes to Ogden.
UploadRoute RouteForServiceCenter(const std::string& centre);

// The filing service's hosts, account and password: defaults of the program, each overridden
// by its Online settings entry.
struct UploadServers {
    std::string httpHost[2];
    std::string ftpHost[2];
    std::string account;
    std::string password;

    static UploadServers FromSettings();
    const std::string& http(int server) const { return httpHost[server == 1 ? 0 : 1]; }
    const std::string& ftp(int server) const { return ftpHost[server == 1 ? 0 : 1]; }
};

} // namespace qv::efile
