// libcurl's functions that the downloads call, reached through one table. Where libcurl is a
// shared library of the system, it is loaded at the first download only: it brings dozens of
// libraries (TLS, Kerberos, LDAP, SSH) whose mapping and relocation cost a run that downloads
// nothing (a saved page read with --page) more than the whole of its conversion. Where libcurl
// is linked into the program, the table holds its functions.
// Only the platform layer's libcurl sources include this.
#pragma once

#include <curl/curl.h>

namespace clip2md::platform::curl {

struct Library {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_url) url;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_free) free;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_info_read) multi_info_read;
};

// The table, loading libcurl the first time where it is loaded at run time. Throws HttpError
// (transfer) when libcurl cannot be loaded or lacks a function; a later call tries again.
const Library& library();

}  // namespace clip2md::platform::curl
