// ringflight: the game's one executable.
#include "platform/log.h"

int main() {
    rf::log_info("ringflight: starting");
    return 0;
}
