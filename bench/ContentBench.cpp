/*
 * Measures how fast ContentFile::Parse turns a large content file into records, once in turns with
 * a plain simdjson parse and once alone. Both benchmarks take the same text, which is generated in
 * memory on first use and written by ContentFile itself, so no disk access enters the times. The
 * comparison parse is compiled in when PQ_HAVE_SIMDJSON is defined.
 */
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/ContentFile.h"
#include "engine/core/Log.h"

#ifdef PQ_HAVE_SIMDJSON
#include <simdjson.h>
#endif

using namespace content;

namespace {

// A content file of the size a large build ships: 50 categories of 100 tasks,
// every text of the interface and a Cyrillic-heavy mix of strings.
const std::string& GeneratedContent() {
    // Built once, on the first call; the benchmarks call this ahead of their loops, which keeps
    // the generating out of the measured time.
    static const std::string text = [] {
        LocalizationData data;
        for (int c = 0; c < 50; ++c) {
            // Game types cycle through 0 to 6, so category 7 has type 0 again.
            TasksDictionary category("category_" + std::to_string(c), 100, static_cast<GameType>(c % 7), c);
            category.localizedName = "Категория " + std::to_string(c);
            for (auto& task : category.Levels) {
                task.rightAnswer = "ответ номер " + std::to_string(task.number);
                task.imageText = "Что изображено на картинке " + std::to_string(task.number) + "?";
                task.imageDescription = "A longer description of the picture that a player can open after solving it.";
                task.wrongAnswers = {"first wrong", "второй", "third wrong"};
                // Every third task has a price: task 3 costs 25, task 4 nothing.
                task.cost = task.number % 3 == 0 ? 25 : 0;
            }
            data.tasksData.push_back(std::move(category));
        }
        // Numbers that are not element types are skipped before the cast.
        for (int key = 0; key < elementTypeCount; ++key)
            if (IsElementType(key))
                data.gameItems.emplace_back(static_cast<ElementType>(key), "Текст кнопки " + std::to_string(key));
        data.subCategories.resize(5);
        // These letters are contiguous in Unicode, 32 in all; ё lies outside the range.
        for (char16_t letter = u'а'; letter <= u'я'; ++letter) data.randomLetters.push_back(letter);
        return ContentFile::Write(data);
    }();
    return text;
}

// The loader against a bare simdjson parse of the same bytes, timed in turns so
// both see the same machine state; "ratio" is load time over parse time.
void BM_ContentLoadVsSimdjson(benchmark::State& state) {
    const std::string& text = GeneratedContent();
#ifdef PQ_HAVE_SIMDJSON
    // Made before the loop, so the parser can reuse its buffers and the copy is not timed.
    // simdjson reads past the end of its input, hence the padded string.
    simdjson::dom::parser parser;
    simdjson::padded_string padded(text);
#endif
    using Clock = std::chrono::steady_clock;
    double loadSeconds = 0;
    double parseSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        ContentReport report;
        auto data = ContentFile::Parse(text, "english.json", report);
        benchmark::DoNotOptimize(data);
        // Ends the load and starts the parse. The records are freed at the end of the iteration,
        // after the last clock reading, so that cost is in neither sum.
        auto middle = Clock::now();
#ifdef PQ_HAVE_SIMDJSON
        simdjson::dom::element root;
        auto error = parser.parse(padded).get(root);
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(root);
#endif
        auto end = Clock::now();
        loadSeconds += std::chrono::duration<double>(middle - start).count();
        parseSeconds += std::chrono::duration<double>(end - middle).count();
        if (!data || data->tasksData.size() != 50) state.SkipWithError("the generated content did not load");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    // Seconds over all iterations become milliseconds for one: 0.5 s over 100 iterations gives 5.
    state.counters["load_ms"] = benchmark::Counter(loadSeconds * 1e3 / double(state.iterations()));
    state.counters["simdjson_ms"] = benchmark::Counter(parseSeconds * 1e3 / double(state.iterations()));
    if (parseSeconds > 0) state.counters["ratio"] = loadSeconds / parseSeconds;
}
BENCHMARK(BM_ContentLoadVsSimdjson)->Unit(benchmark::kMillisecond);

// The loader alone, parse and records.
void BM_ContentLoad(benchmark::State& state) {
    const std::string& text = GeneratedContent();
    for (auto _ : state) {
        ContentReport report;
        // Here the records are freed inside the measured time, unlike in load_ms above.
        auto data = ContentFile::Parse(text, "english.json", report);
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ContentLoad)->Unit(benchmark::kMillisecond);

}  // namespace
