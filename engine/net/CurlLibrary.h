#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

// The libcurl functions the web client calls. libcurl brings some thirty other
// libraries (TLS, Kerberos, LDAP…), so it is opened at run time, on a thread
// started by the first request, instead of by the loader at exec (where it
// would also hold the loader's lock while start-up starts its decoding
// threads); the global set-up runs on that thread too.
struct CurlLibrary {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;

    // Starts opening the library on a thread of its own.
    static void OpenInBackground();
    // True once the open has ended (found or not): Get then returns at once.
    static bool Ready();
    // The functions, set up (waits for the background open); nullptr when the
    // library or one of them is missing, the reason in why.
    static const CurlLibrary* Get(std::string* why = nullptr);
};

// The functions where the library is known to be there (a transfer was started).
inline const CurlLibrary& Curl() { return *CurlLibrary::Get(); }

}  // namespace engine
