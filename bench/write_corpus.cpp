// quorvel_corpus DIR: writes every input of the benchmark corpus to DIR/<name>.html, so that
// scripts can feed the same inputs to built executables.
#include <vector>

#include "corpus.hpp"
#include "input_files.hpp"

int main(int argc, char** argv) {
    std::vector<quorvel_bench::NamedInput> inputs;
    for (const quorvel_bench::CorpusInput& input : quorvel_bench::corpus()) {
        inputs.push_back({input.name, input.make});
    }
    return quorvel_bench::write_inputs(argc, argv, "quorvel_corpus", inputs);
}
