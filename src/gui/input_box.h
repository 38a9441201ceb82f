#pragma once
// The input box: the program's dialog resource shown modally for a request.
#include "gui/input_box_form.h"

namespace wexlar {

// How the input box ended.
enum class InputBoxEnd { Ok, Cancelled, TimedOut, Failed };

// Shows the dialog without an owner until the user answers, cancels or the
// time-out passes; on Ok `request.text` holds the answer (at most 255
// characters).
InputBoxEnd showInputBox(InputBoxRequest& request);

}  // namespace wexlar
