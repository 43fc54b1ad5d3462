#pragma once

// Deployment values: the maker's addresses and telephone numbers, and the hosts of the
// services the program talks to. Each is only a default: the settings entry of the same name
// overrides it, which is how tests point every service at 127.0.0.1.
namespace qv::config {

inline constexpr const char* kMakerSite = "https://www.coppergrovesoftware.example/";
inline constexpr const char* kCompany = "Copper Grove Software, Inc.";
inline constexpr const char* kWebSite = "www.coppergrovesoftware.example";
inline constexpr const char* kSalesPhone = "1-800-555-0142";
inline constexpr const char* kCopperGroveSalesPhone = "1-800-555-0143";
inline constexpr const char* kSupportPhone = "1-800-555-0144";
inline constexpr const char* kProduct = "Quorva";
// The state download service (Online/StateLookupHost), "host[:port]", spoken to over HTTPS.
inline constexpr const char* kStateDownloadHost = "download.coppergrovesoftware.example";

// Program version, also written into returns (major.minor).
inline constexpr unsigned kVersionMajor = QV_VERSION_MAJOR;
inline constexpr unsigned kVersionMinor = QV_VERSION_MINOR;

// Electronic filing: the filing service's four upload hosts ("host[:port]", optionally with a
// base folder), its upload account and shared password. Settings entries of section Online
// override each (EFileHttpHost1, EFileHttpHost2, EFileFtpHost1, EFileFtpHost2, EFilePassword).
inline constexpr const char* kEfileHttpHost1 = "efile1.coppergrovesoftware.example";
inline constexpr const char* kEfileHttpHost2 = "efile2.coppergrovesoftware.example";
inline constexpr const char* kEfileFtpHost1 = "ftp1.coppergrovesoftware.example";
inline constexpr const char* kEfileFtpHost2 = "ftp2.coppergrovesoftware.example";
inline constexpr const char* kEfileAccount = "EFFTPUPLOADER";
inline constexpr const char* kEfilePassword = "Cg02-Upl0ad!";
// The browser upload page: the maker's redirect page for the upload link.
inline constexpr const char* kEfileUploadPage =
    "https://www.coppergrovesoftware.example/redirect.asp?link=ASPUPLOAD_FINAL_02";

} // namespace qv::config
