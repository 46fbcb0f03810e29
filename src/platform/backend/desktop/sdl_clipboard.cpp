// Implements ClipboardStore on SDL's clipboard.
#include "platform/backend/desktop/sdl_clipboard.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace rf {

// Passes text through SDL; a refused write is logged and returned as false, while an absent text
// reads as empty.
bool SdlClipboard::set_text(std::string_view text) {
    // SDL takes a null-terminated string, which a string_view need not be.
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) == 0) return true;
    log_warning(str("desktop: the clipboard refused the text: ", SDL_GetError()));
    return false;
}

std::string SdlClipboard::text() const {
    if (!SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

}  // namespace rf
