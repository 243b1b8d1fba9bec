// Fills a score table with synthetic players for load tests: seed-scores DATABASE COUNT.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "services/scores/ScoreStore.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATABASE COUNT\n", argv[0]);
        return 2;
    }
    // Text that is not a number parses as 0, which skips the loop and seeds nothing.
    const long count = std::strtol(argv[2], nullptr, 10);
    auto db = kv::services::Database::Open(argv[1]);
    kv::services::ScoreStore store(*db);
    store.CreateSchema();
    static const char* countries[] = {"VN", "US", "BR", "IN", "ID", "RU", "JP", "KR", "FR", "DE"};
    // The constant seed makes the same COUNT produce the same players and scores each time.
    std::mt19937 random(12345);
    // One transaction spans the whole loop, so the rows are not merged in a transaction each.
    db->Transaction([&] {
        for (long i = 0; i < count; ++i) {
            kv::services::ScoreRecord record;
            record.idUser = "bench-" + std::to_string(i);
            record.name = "Player " + std::to_string(i);
            record.avatar = "Null";
            record.score = random() % 1'000'000;
            record.country = countries[random() % 10];
            // About one player in three draws 0 to 49 wins, the rest get 0; the second draw
            // happens only when the first is divisible by 3.
            record.win = random() % 3 == 0 ? random() % 50 : 0;
            record.lose = random() % 20;
            record.bestSeq = i + 1;
            store.Merge("useKarvolin", record, record.bestSeq);
        }
    });
    std::printf("seeded %ld records\n", count);
    return 0;
}
