#pragma once
// Making a control in the current GUI window: one routine for every type.
#include <cstdint>
#include <string_view>

#include "gui/gui_manager.h"

namespace wexlar::gui {

struct ControlRequest {
  explicit ControlRequest(ControlType controlType) noexcept : type(controlType) {}
  ControlType type;
  std::string_view text;       // caption, first entry, date, file, title
  int32_t index = 0;           // icon or clip number
  int32_t left = -1, top = -1, width = -1, height = -1;
  int32_t style = -1, exStyle = -1;
  int32_t parent = -1;         // menus, tree and list-view items: the parent's ID; up-down: its input
  int32_t position = -1;       // menus: insertion position
  bool radio = false;          // menu items: radio-check mark
};

// The layout and docking options in force.
struct CreateOptions {
  int32_t coordMode = 1;
  int32_t resizeMode = 0;
};

struct CreateResult {
  int32_t id = 0;      // the new control ID; 0 or -1 on failure
  bool noRoom = false; // no current window or a full control table (@error 1)
};

CreateResult createControl(GuiManager& manager, const ControlRequest& request,
                           const CreateOptions& options);

// Date text applied to a date picker (creation and data setting); the result
// is that of DTM_SETSYSTEMTIME.
LRESULT setDateText(HWND picker, std::string_view text, bool withDate);

}  // namespace wexlar::gui
