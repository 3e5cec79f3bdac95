// libcurl as the programs use it: its functions are defined here and go to
// the real library, which is loaded on the first call of one of them, not
// when a program starts. libcurl brings some thirty libraries of its own (TLS,
// Kerberos, LDAP, SSH), whose loading would otherwise stand before the first
// window. The global init that main() asks for is done when the library comes,
// before any other of its functions runs.
//
// Only the functions the programs call are here; a new one shows as an
// undefined symbol at link time.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

constexpr const char* kLibcurl = "libcurl.so.4";

struct CurlLibrary {
    bool ok = false;
    CURLcode (*global_init)(long);
    void (*global_cleanup)();
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
    curl_mime* (*mime_init)(CURL*);
    void (*mime_free)(curl_mime*);
    curl_mimepart* (*mime_addpart)(curl_mime*);
    CURLcode (*mime_name)(curl_mimepart*, const char*);
    CURLcode (*mime_type)(curl_mimepart*, const char*);
    CURLcode (*mime_data)(curl_mimepart*, const char*, size_t);
    CURLcode (*mime_filedata)(curl_mimepart*, const char*);
    CURLU* (*url)();
    void (*url_cleanup)(CURLU*);
    CURLUcode (*url_get)(CURLU*, CURLUPart, char**, unsigned int);
    CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int);
    void (*free)(void*);
};

// The global inits asked for before the library came, done when it comes.
std::mutex g_globalMutex;
bool g_loaded = false;
int g_pendingInits = 0;
long g_initFlags = CURL_GLOBAL_ALL;

template <class Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr) {
        std::fprintf(stderr, "%s: no %s\n", kLibcurl, name);
        return false;
    }
    return true;
}

CurlLibrary Load() {
    CurlLibrary curl;
    void* library = dlopen(kLibcurl, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // Every transfer then fails as one that could not start.
        const char* reason = dlerror();
        std::fprintf(stderr, "%s\n", reason != nullptr ? reason : kLibcurl);
        return curl;
    }
    curl.ok = Resolve(library, "curl_global_init", curl.global_init) &&
              Resolve(library, "curl_global_cleanup", curl.global_cleanup) &&
              Resolve(library, "curl_easy_init", curl.easy_init) &&
              Resolve(library, "curl_easy_setopt", curl.easy_setopt) &&
              Resolve(library, "curl_easy_perform", curl.easy_perform) &&
              Resolve(library, "curl_easy_cleanup", curl.easy_cleanup) &&
              Resolve(library, "curl_easy_getinfo", curl.easy_getinfo) &&
              Resolve(library, "curl_easy_strerror", curl.easy_strerror) &&
              Resolve(library, "curl_slist_append", curl.slist_append) &&
              Resolve(library, "curl_slist_free_all", curl.slist_free_all) &&
              Resolve(library, "curl_mime_init", curl.mime_init) &&
              Resolve(library, "curl_mime_free", curl.mime_free) &&
              Resolve(library, "curl_mime_addpart", curl.mime_addpart) &&
              Resolve(library, "curl_mime_name", curl.mime_name) &&
              Resolve(library, "curl_mime_type", curl.mime_type) &&
              Resolve(library, "curl_mime_data", curl.mime_data) &&
              Resolve(library, "curl_mime_filedata", curl.mime_filedata) &&
              Resolve(library, "curl_url", curl.url) &&
              Resolve(library, "curl_url_cleanup", curl.url_cleanup) &&
              Resolve(library, "curl_url_get", curl.url_get) &&
              Resolve(library, "curl_url_set", curl.url_set) &&
              Resolve(library, "curl_free", curl.free);
    if (!curl.ok) {
        return curl;
    }
    std::lock_guard lock(g_globalMutex);
    // At least one: no transfer runs on libcurl's implicit init.
    for (int i = 0; i < (g_pendingInits > 0 ? g_pendingInits : 1); ++i) {
        curl.global_init(g_initFlags);
    }
    g_loaded = true;
    return curl;
}

// Loaded once, by whichever thread calls first; the others wait for it.
const CurlLibrary& Curl() {
    static const CurlLibrary curl = Load();
    return curl;
}

}  // namespace

// libcurl declares an enum before the "..." of curl_easy_setopt and
// curl_easy_getinfo; the ABIs pass it as an int, as libcurl itself relies on.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

extern "C" {

CURLcode curl_global_init(long flags) {
    {
        std::lock_guard lock(g_globalMutex);
        if (!g_loaded) {
            ++g_pendingInits;
            g_initFlags = flags;
            return CURLE_OK;
        }
    }
    return Curl().ok ? Curl().global_init(flags) : CURLE_FAILED_INIT;
}

void curl_global_cleanup(void) {
    {
        std::lock_guard lock(g_globalMutex);
        if (!g_loaded) {
            if (g_pendingInits > 0) {
                --g_pendingInits;
            }
            return;
        }
    }
    if (Curl().ok) {
        Curl().global_cleanup();
    }
}

CURL* curl_easy_init(void) {
    return Curl().ok ? Curl().easy_init() : nullptr;
}

CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    if (!Curl().ok) {
        return CURLE_FAILED_INIT;
    }
    // The option's number says the type of its one argument.
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = Curl().easy_setopt(handle, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = Curl().easy_setopt(handle, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        result = Curl().easy_setopt(handle, option, va_arg(args, void (*)()));
    } else if (option < CURLOPTTYPE_BLOB) {
        result = Curl().easy_setopt(handle, option, va_arg(args, curl_off_t));
    } else {
        result = Curl().easy_setopt(handle, option, va_arg(args, void*));
    }
    va_end(args);
    return result;
}

CURLcode curl_easy_perform(CURL* handle) {
    return Curl().ok ? Curl().easy_perform(handle) : CURLE_FAILED_INIT;
}

void curl_easy_cleanup(CURL* handle) {
    if (Curl().ok) {
        Curl().easy_cleanup(handle);
    }
}

CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    if (!Curl().ok) {
        return CURLE_FAILED_INIT;
    }
    // Every kind of information is written through one pointer.
    va_list args;
    va_start(args, info);
    const CURLcode result = Curl().easy_getinfo(handle, info, va_arg(args, void*));
    va_end(args);
    return result;
}

const char* curl_easy_strerror(CURLcode code) {
    return Curl().ok ? Curl().easy_strerror(code) : "libcurl is not available";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    return Curl().ok ? Curl().slist_append(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    if (Curl().ok) {
        Curl().slist_free_all(list);
    }
}

curl_mime* curl_mime_init(CURL* handle) {
    return Curl().ok ? Curl().mime_init(handle) : nullptr;
}

void curl_mime_free(curl_mime* mime) {
    if (Curl().ok) {
        Curl().mime_free(mime);
    }
}

curl_mimepart* curl_mime_addpart(curl_mime* mime) {
    return Curl().ok ? Curl().mime_addpart(mime) : nullptr;
}

CURLcode curl_mime_name(curl_mimepart* part, const char* name) {
    return Curl().ok ? Curl().mime_name(part, name) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_type(curl_mimepart* part, const char* type) {
    return Curl().ok ? Curl().mime_type(part, type) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_data(curl_mimepart* part, const char* data, size_t size) {
    return Curl().ok ? Curl().mime_data(part, data, size) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_filedata(curl_mimepart* part, const char* file) {
    return Curl().ok ? Curl().mime_filedata(part, file) : CURLE_FAILED_INIT;
}

CURLU* curl_url(void) {
    return Curl().ok ? Curl().url() : nullptr;
}

void curl_url_cleanup(CURLU* url) {
    if (Curl().ok) {
        Curl().url_cleanup(url);
    }
}

CURLUcode curl_url_get(CURLU* url, CURLUPart part, char** text, unsigned int flags) {
    return Curl().ok ? Curl().url_get(url, part, text, flags) : CURLUE_OUT_OF_MEMORY;
}

CURLUcode curl_url_set(CURLU* url, CURLUPart part, const char* text, unsigned int flags) {
    return Curl().ok ? Curl().url_set(url, part, text, flags) : CURLUE_OUT_OF_MEMORY;
}

void curl_free(void* pointer) {
    if (Curl().ok) {
        Curl().free(pointer);
    }
}

}  // extern "C"
