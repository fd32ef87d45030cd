/*
 * Binds the libcurl functions at run time and hands them out as one table. Opening the library
 * runs Prepare, which fills the table and does the global set-up; Get waits for that and returns
 * the table only when both worked. The table and the library handle are function statics, built on
 * first use.
 */
#ifndef __EMSCRIPTEN__
#include "engine/net/CurlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

struct Bound {
    CurlLibrary functions;
    bool ok = false;
    std::string why;
};

Bound& Functions() {
    static Bound bound;
    return bound;
}

// On the opening thread: every function, then libcurl's one-time set-up.
void Prepare(SharedLibrary& library) {
    Bound& b = Functions();
    CurlLibrary& f = b.functions;
    // The chain stops at the first symbol that is missing and leaves the later pointers null, so
    // the table may be used only while ok is true.
    b.ok = library.Bind(f.global_init, "curl_global_init") && library.Bind(f.multi_init, "curl_multi_init") &&
           library.Bind(f.multi_add_handle, "curl_multi_add_handle") &&
           library.Bind(f.multi_remove_handle, "curl_multi_remove_handle") &&
           library.Bind(f.multi_perform, "curl_multi_perform") && library.Bind(f.multi_poll, "curl_multi_poll") &&
           library.Bind(f.multi_info_read, "curl_multi_info_read") && library.Bind(f.easy_init, "curl_easy_init") &&
           library.Bind(f.easy_setopt, "curl_easy_setopt") && library.Bind(f.easy_getinfo, "curl_easy_getinfo") &&
           library.Bind(f.easy_cleanup, "curl_easy_cleanup") && library.Bind(f.easy_strerror, "curl_easy_strerror");
    if (b.ok && f.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        b.ok = false;
        b.why = "libcurl could not be set up";
    }
}

SharedLibrary& Library() {
    // The table first, so it outlives the library's thread at exit.
    Functions();
    static SharedLibrary library("libcurl.so.4", Prepare);
    return library;
}

}  // namespace

void CurlLibrary::OpenInBackground() { Library().OpenInBackground(); }

bool CurlLibrary::Ready() { return Library().Settled(); }

const CurlLibrary* CurlLibrary::Get(std::string* why) {
    SharedLibrary& library = Library();
    library.Open();
    Bound& b = Functions();
    // Prepare sets why only when the set-up itself failed; for anything else the reason comes from
    // Problem.
    if (!b.ok && why) *why = b.why.empty() ? library.Problem() : b.why;
    return b.ok ? &b.functions : nullptr;
}

}  // namespace engine
#endif
