// The table of libcurl's functions where libcurl is linked into the program (the Windows build).
#include "platform/curl_library.hpp"

namespace clip2md::platform::curl {

const Library& library() {
    static constexpr Library linked{
        &::curl_global_init,      &::curl_easy_strerror,
        &::curl_easy_init,        &::curl_easy_cleanup,
        &::curl_easy_setopt,      &::curl_easy_getinfo,
        &::curl_easy_perform,     &::curl_slist_append,
        &::curl_slist_free_all,   &::curl_url,
        &::curl_url_cleanup,      &::curl_url_set,
        &::curl_url_get,          &::curl_free,
        &::curl_multi_init,       &::curl_multi_cleanup,
        &::curl_multi_add_handle, &::curl_multi_remove_handle,
        &::curl_multi_perform,    &::curl_multi_poll,
        &::curl_multi_info_read,
    };
    return linked;
}

}  // namespace clip2md::platform::curl
