#pragma once
// The columns and rows of a script's list view. Each row carries its item's
// control ID as its parameter, so a row is found by ID wherever deletions
// before it have moved it.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace wexlar::gui {

// Sets a new list view up: full-row selection and one column per title of
// the header text, each as wide as its title.
void addColumns(HWND view, std::string_view header);

// Appends a row for item `id` with the cells of a row text; false when the
// list view refused it.
bool appendRow(HWND view, int32_t id, std::string_view text);

// Gives item `id`'s row the cells of a row text; false when it has no row.
bool setRowText(HWND view, int32_t id, std::string_view text);

// Item `id`'s cells joined by "|"; "" when it has no row.
std::string rowText(HWND view, int32_t id);

// The item ID of the first selected row, 0 when no row is selected.
int32_t selectedItem(HWND view);

// Takes item `id`'s row out, if it has one.
void deleteRow(HWND view, int32_t id);

}  // namespace wexlar::gui
