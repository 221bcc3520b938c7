// Where and how an article is saved, as the command line chose.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace clip2md {

struct SaveSettings {
    // The folder the files go to, created when missing; the current folder at each save when
    // there is none.
    std::optional<std::filesystem::path> folder;
    // The folder as the user wrote it (UTF-8), by which messages name the files in it; empty for
    // the current folder.
    std::string folder_as_given;
    // Whether each message names the article's address, and a saved article its file: for a
    // batch, whose lines are read apart from the run that wrote them.
    bool name_addresses = false;
    // Whether the folder is shown in the file manager after each saved article.
    bool open_folder = true;
    // Whether the file starts with YAML front matter (see front_matter.hpp).
    bool front_matter = false;
    // Whether the body is written by the faithful converter (CommonMark with GitHub's tables)
    // rather than the table-driven one.
    bool gfm = false;
    // Whether the article's images are saved beside its file (see local_images.hpp).
    bool images = false;
    // A Netscape-format cookie file (UTF-8 path) whose cookies go with each download; "" for none.
    std::string cookie_file;
    // Whether an address of any site is saved, its article found by the general finder, and a
    // supported site's page whose selectors find no title or no body is given to the finder.
    bool any_site = false;
    // A page saved from the browser (UTF-8 path) that is read instead of downloading the
    // article's address; "" to download (see saved_page.hpp).
    std::string page_file;
    // Whether the Markdown, exactly as the file would hold it, goes to standard output instead
    // of a file; the messages then go to standard error, and a saved article says nothing.
    bool markdown_to_stdout = false;
};

}  // namespace clip2md
