// The few facts about an article that a page's JSON-LD states (schema.org's Article, NewsArticle,
// BlogPosting and their kin): read without building the document, and forgiving of the broken
// JSON pages carry.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::article {

struct JsonLdArticle {
    std::string headline;
    std::string author;     // the first author's name
    std::string published;  // datePublished
    std::string publisher;  // the publisher's name
};

// The first of each, from every JSON document in json (several may follow one another).
JsonLdArticle read_json_ld(std::string_view json);

}  // namespace quorvel::article
