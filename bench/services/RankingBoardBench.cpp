// In-process cost of the ranking lists with 100,000 records: a post's index update and re-render,
// and a list read.
#include <benchmark/benchmark.h>

#include <random>

#include "services/scores/RankingBoard.h"

namespace {

using kv::services::RankingBoard;
using kv::services::ScoreRecord;

// Fixed seed 7 and braces, which evaluate left to right, make the generated records the same on
// every run. Record i gets sequence i + 1, so bench-0 holds 1.
std::vector<ScoreRecord> Records(int count) {
    static const char* countries[] = {"VN", "US", "BR", "IN", "ID", "RU", "JP", "KR", "FR", "DE"};
    std::mt19937 random(7);
    std::vector<ScoreRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back({"bench-" + std::to_string(i), "Player " + std::to_string(i), "Null",
                           static_cast<int64_t>(random() % 1'000'000), countries[i % 10],
                           static_cast<int64_t>(random() % 30), static_cast<int64_t>(random() % 30), 0, i + 1});
    return records;
}

// Built once, on the first call, and shared by both benchmarks; threads arriving during the build
// wait for the static's initialisation.
RankingBoard& Board() {
    static RankingBoard* board = [] {
        auto* b = new RankingBoard(30);
        b->Load(Records(100'000));
        return b;
    }();
    return *board;
}

void BM_PostUpdatesLists(benchmark::State& state) {
    RankingBoard& board = Board();
    std::mt19937 random(11);
    // Loaded sequences end at 100,000, so the first post, at 1,000,001, ranks as newer than all of
    // them.
    int64_t seq = 1'000'000;
    for (auto _ : state) {
        // The id is drawn from bench-0 to bench-99999, so a post always names a loaded player.
        // Building the record is timed too.
        ScoreRecord record{"bench-" + std::to_string(random() % 100'000), "Poster", "Null",
                           static_cast<int64_t>(random() % 1'000'000), "VN", 1, 0, 0, ++seq};
        board.Put(record);
    }
}
BENCHMARK(BM_PostUpdatesLists);

void BM_WorldListRead(benchmark::State& state) {
    RankingBoard& board = Board();
    for (auto _ : state) benchmark::DoNotOptimize(board.World(30));
}
BENCHMARK(BM_WorldListRead)->ThreadRange(1, 4);

}  // namespace

BENCHMARK_MAIN();
