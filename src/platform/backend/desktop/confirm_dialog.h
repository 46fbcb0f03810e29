// A yes-or-no question in a small window of its own, before the game's window opens.
#pragma once
#include <string>

namespace rf {

// True when the player picks `yes`; false for no, a closed dialog or a dialog that cannot open.
bool confirm_in_window(const std::string& title, const std::string& question, const std::string& yes);

}  // namespace rf
