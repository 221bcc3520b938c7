// The tree repair alone, replaying the tokens of the corpus inputs into a sink that does nothing,
// reported as bytes of the page per second: its share of a faithful conversion's time. The
// tokens are read once, before any benchmark runs, so the tokenizer's time is not in the figure.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "benchmark_main.hpp"
#include "corpus.hpp"
#include "html_tokenizer.hpp"
#include "tree_repair.hpp"

namespace {

using quorvel::HtmlAttribute;
using quorvel::TextKind;

struct Token {
    enum class Type { start, end, text, comment } type;
    std::string_view content;
    std::span<const HtmlAttribute> attributes;
    bool self_closing = false;
    TextKind kind = TextKind::decoded;
};

// The tokens of one page, their names and texts kept where they do not move.
class TokenRecording final : public quorvel::html::TokenSink {
  public:
    std::vector<Token> tokens;

    void start_tag(std::string_view name, std::span<const HtmlAttribute> attributes,
                   bool self_closing) override {
        std::vector<HtmlAttribute>& kept = attribute_lists_.emplace_back();
        for (const HtmlAttribute& attribute : attributes) {
            HtmlAttribute copy{keep(attribute.name), std::nullopt};
            if (attribute.value) {
                copy.value = keep(*attribute.value);
            }
            kept.push_back(copy);
        }
        tokens.push_back({Token::Type::start, keep(name), kept, self_closing});
    }
    void end_tag(std::string_view name) override {
        tokens.push_back({Token::Type::end, keep(name), {}});
    }
    void text(std::string_view content, TextKind kind) override {
        tokens.push_back({Token::Type::text, keep(content), {}, false, kind});
    }
    void comment(std::string_view content) override {
        tokens.push_back({Token::Type::comment, keep(content), {}});
    }

  private:
    std::deque<std::string> strings_;
    std::deque<std::vector<HtmlAttribute>> attribute_lists_;

    std::string_view keep(std::string_view text) { return strings_.emplace_back(text); }
};

class NoSink final : public quorvel::HtmlEventSink {
  public:
    std::size_t events = 0;
    void start_element(std::string_view, std::span<const HtmlAttribute>) override { ++events; }
    void end_element(std::string_view) override { ++events; }
    void text(std::string_view, TextKind) override { ++events; }
    void comment(std::string_view) override { ++events; }
};

struct Input {
    std::size_t bytes;
    TokenRecording recording;
};

void repair(benchmark::State& state, const Input* input) {
    std::size_t events = 0;
    for (auto _ : state) {
        NoSink sink;
        quorvel::html::TreeRepair repair(sink);
        for (const Token& token : input->recording.tokens) {
            switch (token.type) {
                case Token::Type::start:
                    repair.start_tag(token.content, token.attributes, token.self_closing);
                    break;
                case Token::Type::end:
                    repair.end_tag(token.content);
                    break;
                case Token::Type::text:
                    repair.text(token.content, token.kind);
                    break;
                case Token::Type::comment:
                    repair.comment(token.content);
                    break;
            }
        }
        repair.finish();
        events = sink.events;
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(input->bytes));
    state.counters["tokens"] = static_cast<double>(input->recording.tokens.size());
    // The number of events shows at a glance that the repair did its work.
    state.counters["events"] = static_cast<double>(events);
}

}  // namespace

int main(int argc, char** argv) {
    return clip2md_bench::benchmark_main(argc, argv, "quorvel_tree_repair_bench", [] {
        std::deque<Input> inputs;  // the benchmarks hold pointers into it
        for (const auto& corpus_input : quorvel_bench::corpus()) {
            const std::string html = corpus_input.make();
            Input& input = inputs.emplace_back();
            input.bytes = html.size();
            quorvel::html::HtmlTokenizer tokenizer(input.recording);
            tokenizer.feed(html);
            tokenizer.finish();
            benchmark::RegisterBenchmark(std::string(corpus_input.name).c_str(), repair, &input)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RunSpecifiedBenchmarks();
    });
}
