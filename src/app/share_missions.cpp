/*
 * Runs the share-code options and tells the caller whether the process is finished. Export is
 * looked at first, so with both options given only the export happens. Results go to stdout and
 * errors to stderr, which keeps piped output to the code or path alone.
 */
#include "app/share_missions.h"

#include <filesystem>
#include <iostream>

#include "mission/share_code.h"

namespace rf {

std::optional<int> run_share_codes(const AppOptions& o) {
    if (!o.export_mission.empty()) {
        Result<Mission> m = read_mission_file(o.export_mission);
        if (!m) {
            std::cerr << "ringflight: " << m.error().text() << '\n';
            return k_exit_usage;
        }
        std::cout << share_code(*m) << '\n';
        return k_exit_ok;
    }
    if (o.import_mission.empty()) return std::nullopt;
    Result<Mission> m = read_share_code(o.import_mission);
    if (!m) {
        std::cerr << "ringflight: " << m.error().text() << '\n';
        return k_exit_usage;
    }
    const std::filesystem::path file = next_mission_file(o.data_dir, "imported");
    // Unreadable input above is bad data; a failed write is a runtime failure, hence the different
    // exit code.
    if (Result<void> written = write_mission_file(file.string(), *m); !written) {
        std::cerr << "ringflight: " << written.error().text() << '\n';
        return k_exit_failure;
    }
    std::cout << file.string() << '\n';
    return k_exit_ok;
}

}  // namespace rf
