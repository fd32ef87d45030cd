// The libFuzzer entry of one harness; the build makes one program per harness
// and names it with PQ_FUZZ_HARNESS.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/Harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Harness* harness = [] {
        const fuzz::Harness* found = fuzz::FindHarness(PQ_FUZZ_HARNESS);
        if (!found) {
            std::fprintf(stderr, "fuzz: no harness named %s\n", PQ_FUZZ_HARNESS);
            std::abort();
        }
        return found;
    }();
    harness->run(data, size);
    return 0;
}
