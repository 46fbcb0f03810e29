/*
 * Asks through SDL's own message box, which needs no parent window, and turns the answer into a
 * bool, so a failure to ask counts as a refusal.
 */
#include "platform/backend/desktop/confirm_dialog.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace rf {

bool confirm_in_window(const std::string& title, const std::string& question, const std::string& yes) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
    };
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_WARNING, nullptr, title.c_str(), question.c_str(),
                                    SDL_arraysize(buttons), buttons, nullptr};
    int picked = 0;
    if (SDL_ShowMessageBox(&box, &picked) != 0) {
        log_error(str("desktop: cannot ask in a window: ", SDL_GetError()));
        return false;
    }
    // Cancel carries id 0, so only the confirming button gives true.
    return picked == 1;
}

}  // namespace rf
