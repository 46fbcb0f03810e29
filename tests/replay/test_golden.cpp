// The golden flights: one autopilot flight of the tutorial and of each mission, its state hash at
// every second compared with tests/replay/golden.txt. A change that alters flight fails here and
// is re-recorded on purpose with tools/golden-rerecord (which sets RF_GOLDEN_RERECORD).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "bots/demo.h"
#include "replay/playback.h"
#include "replay/state_hash.h"
#include "replay_fixture.h"

namespace rf {
namespace {

// Flies missions 0 to 10 with the autopilot, each in its own recording engine, and collects the
// run's state hashes as text. The texts are compared with the line of the same name in the golden
// file, or gathered for a new one when re-recording. Either way, the recording left on disk is
// then played in a second engine, which has to end on the same final hash.
const std::string k_golden = std::string(RF_SOURCE_DIR) + "/tests/replay/golden.txt";

std::string flight_name(int mission) {
    return mission == 0 ? "tutorial" : "mission-" + std::to_string(mission);
}

std::map<std::string, std::vector<std::string>> read_golden() {
    std::map<std::string, std::vector<std::string>> golden;
    std::ifstream in(k_golden);
    std::string line;
    // Each line is a flight name followed by its hashes, split at blanks. A file that cannot be
    // opened leaves the map empty, so the comparison then fails at the name lookup.
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, hash;
        words >> name;
        while (words >> hash) golden[name].push_back(hash);
    }
    return golden;
}

TEST(GoldenFlights, EveryFlightHashesAsRecordedAndReplaysToTheSameState) {
    const char* rerecord = std::getenv("RF_GOLDEN_RERECORD");
    const auto golden = read_golden();
    std::ostringstream fresh;
    fresh << "# The state hash at every second of one autopilot flight of each mission "
             "(tools/golden-rerecord).\n";
    TempFolder folder("golden");
    for (int mission = 0; mission <= 10; ++mission) {
        const std::string name = flight_name(mission);
        SCOPED_TRACE(name);
        std::vector<std::string> series;
        std::string final_hash;
        {
            // The recording engine lives only in this block and is gone before the player is
            // built; the texts needed later are kept outside.
            auto engine = recording_engine(folder);
            FlightResult flight = fly_mission(*engine, mission);
            EXPECT_TRUE(flight.completed) << flight.summary();
            engine->reset_app();  // ends the recording
            Replays& replays = engine->service<Replays>();
            // The replay file is opened again below, so its writes have to be over first.
            replays.wait_for_writes();
            for (uint64_t h : replays.run().hashes) series.push_back(hash_text(h));
            ASSERT_FALSE(series.empty());
            final_hash = series.back();
        }
        fresh << name;
        for (const std::string& h : series) fresh << ' ' << h;
        fresh << '\n';
        if (!rerecord) {
            auto it = golden.find(name);
            ASSERT_NE(it, golden.end()) << "no golden hashes for " << name << " in " << k_golden;
            const auto& want = it->second;
            // Counts the leading seconds that agree. With a b c recorded and a x c flown it stops
            // at 1 and the message says second 2; a flight that is merely longer or shorter also
            // fails, as both sizes must be reached.
            size_t second = 0;
            while (second < want.size() && second < series.size() && want[second] == series[second]) ++second;
            EXPECT_TRUE(second == want.size() && second == series.size())
                << name << " flies differently from its golden flight from second " << second + 1 << " on ("
                << series.size() << " seconds now, " << want.size()
                << " recorded); if flight was meant to change, re-record with tools/golden-rerecord";
        }
        // The recording on disk replays to the same state, second by second, in an engine of its own.
        Engine player;
        std::ostringstream line;
        EXPECT_EQ(replay_headless(player, (folder.path / "replays" / "last.rfreplay").string(), line), 0)
            << line.str();
        EXPECT_NE(line.str().find("final hash " + final_hash), std::string::npos) << line.str();
    }
    // Written only after the whole loop: a failed ASSERT returns earlier and leaves the old file
    // untouched.
    if (rerecord) {
        std::ofstream out(rerecord);
        out << fresh.str();
        ASSERT_TRUE(out.good()) << "cannot write " << rerecord;
    }
}

}  // namespace
}  // namespace rf
