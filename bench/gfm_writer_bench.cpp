// The faithful Markdown writer alone: each article is parsed once, its events kept, and every
// round replays them into a fresh GfmWriter, so the parser's share of to_gfm stays out of the
// figure. Beside it, the same replay into a sink that does nothing: the floor that the writer's
// figure includes. Throughput is counted in bytes of the HTML the events came from, the unit of
// to_gfm's own figures.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <quorvel/gfm.hpp>
#include <quorvel/html_parser.hpp>

#include "benchmark_main.hpp"
#include "corpus.hpp"
#include "quorvel/event_recording.hpp"

namespace {

struct RecordedInput {
    std::size_t html_bytes;
    quorvel::EventRecording events;
};

// Takes every event and keeps nothing, so that only the replay is timed.
class IgnoringSink final : public quorvel::HtmlEventSink {
  public:
    void start_element(std::string_view, std::span<const quorvel::HtmlAttribute>) override {}
    void end_element(std::string_view) override {}
    void text(std::string_view, quorvel::TextKind) override {}
    void comment(std::string_view) override {}
};

void count_html_bytes(benchmark::State& state, const RecordedInput& input) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(input.html_bytes));
}

void time_writer(benchmark::State& state, const RecordedInput* input) {
    std::size_t output_bytes = 0;
    for (auto _ : state) {
        quorvel::GfmWriter writer;
        input->events.replay(writer);
        const std::string markdown = writer.finish();
        output_bytes = markdown.size();
        benchmark::DoNotOptimize(markdown.data());
    }
    count_html_bytes(state, *input);
    // The size of the result shows at a glance that the writer did its work.
    state.counters["output_bytes"] = static_cast<double>(output_bytes);
}

void time_replay(benchmark::State& state, const RecordedInput* input) {
    for (auto _ : state) {
        IgnoringSink sink;
        input->events.replay(sink);
        benchmark::ClobberMemory();
    }
    count_html_bytes(state, *input);
}

}  // namespace

int main(int argc, char** argv) {
    return clip2md_bench::benchmark_main(argc, argv, "gfm_writer_bench", [] {
        std::vector<std::unique_ptr<RecordedInput>> inputs;
        for (const auto& input : quorvel_bench::corpus()) {
            if (input.kind != quorvel_bench::InputKind::article) {
                continue;
            }
            const std::string html = input.make();
            auto recorded = std::make_unique<RecordedInput>();
            recorded->html_bytes = html.size();
            quorvel::parse_html(html, recorded->events);
            const std::string name(input.name);
            benchmark::RegisterBenchmark(("writer/" + name).c_str(), time_writer, recorded.get())
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("replay_only/" + name).c_str(), time_replay,
                                         recorded.get())
                ->Unit(benchmark::kMillisecond);
            inputs.push_back(std::move(recorded));
        }
        benchmark::RunSpecifiedBenchmarks();
    });
}
