/*
 * Shows modal SDL boxes that have no parent window, and maps SDL's zero for success to true.
 */
#include "platform/render/ErrorBox.h"

#include <SDL.h>

namespace kv {

bool ErrorBox::Show(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

bool ErrorBox::Warn(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace kv
