#pragma once
// Names of the event-bus events (Engine::Events()). A bomb sets its explosion point (an
// Ember::Vec3) as BOMB_EXPLODED's data before it emits; the input manager sends the pointer
// events, the move with its delta as data. The option and button names are kept for the switch
// widgets, which emit whatever name they are configured with.
#include <string_view>

namespace Vesmark::Events {

inline constexpr std::string_view BOMB_EXPLODED = "bomb_exploded";
inline constexpr std::string_view GAME_STATE_CHANGED = "game_state_changed";
inline constexpr std::string_view INPUT_POINTER_DOWN = "input_pointer_down";
inline constexpr std::string_view INPUT_POINTER_UP = "input_pointer_up";
inline constexpr std::string_view INPUT_POINTER_MOVE = "input_pointer_move";
inline constexpr std::string_view UI_OPTIONS_OPEN = "ui_options_open";
inline constexpr std::string_view UI_OPTIONS_CLOSE = "ui_options_close";
inline constexpr std::string_view UI_BUTTON_PAUSE = "ui_button_pause";
inline constexpr std::string_view UI_BUTTON_SWITCH_AUDIO = "ui_button_switch_audio";
inline constexpr std::string_view UI_BUTTON_SWITCH_HAPTIC = "ui_button_switch_haptic";
inline constexpr std::string_view UI_BUTTON_SELECTOR_QUALITY = "ui_button_selector_quality";

}  // namespace Vesmark::Events
