// ControlListView: reads and selects the items of another program's list
// view. Item records and texts travel through buffers inside that program
// (ForeignBuffers), written in the record layout of its bitness.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/ascii.h"
#include "win/control_access.h"
#include "win/control_handlers.h"
#include "win/foreign_buffers.h"
#include "win/list_view_record.h"
#include "win/window_system.h"

namespace wexlar {

namespace {

constexpr std::size_t kItemTextCapacity = 1024;
// Room for the record in either layout.
constexpr std::size_t kRecordBufferSize = kItemRecord64.size;

class ListView {
 public:
  explicit ListView(HWND control) noexcept : control_(control) {}

  HWND handle() const noexcept { return control_; }
  int32_t send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept {
    return static_cast<int32_t>(sendToControl(control_, message, wParam, lParam).value_or(-1));
  }
  int32_t itemCount() const noexcept { return std::max(send(LVM_GETITEMCOUNT), 0); }
  int32_t columnCount() const noexcept {
    const auto header = sendToControl(control_, LVM_GETHEADER);
    if (!header || *header == 0) return 0;
    return std::max<int32_t>(
        static_cast<int32_t>(sendToControl(reinterpret_cast<HWND>(*header), HDM_GETITEMCOUNT).value_or(0)), 0);
  }
  bool selected(int32_t item) const noexcept { return send(LVM_GETITEMSTATE, item, LVIS_SELECTED) > 0; }

  // Sets (or clears) the selected state of items `from` to `to` (those that
  // exist), or of all items when `from` is -1. False when no buffer could be had.
  bool select(int32_t from, int32_t to, bool on) const {
    ForeignBuffer record(foreignBuffers(), kRecordBufferSize, control_);
    if (!record || !writeRecord(record, selectionFields(on))) return false;
    if (from == -1) {
      send(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), record.param());
      return true;
    }
    to = std::min(to, itemCount() - 1);
    for (int32_t item = std::max(from, 0); item <= to; ++item)
      send(LVM_SETITEMSTATE, static_cast<WPARAM>(item), record.param());
    return true;
  }

  // Selects every item that is not selected and clears every one that is.
  bool invertSelection() const {
    ForeignBuffer selecting(foreignBuffers(), kRecordBufferSize, control_);
    ForeignBuffer clearing(foreignBuffers(), kRecordBufferSize, control_);
    if (!selecting || !clearing || !writeRecord(selecting, selectionFields(true)) ||
        !writeRecord(clearing, selectionFields(false)))
      return false;
    const int32_t count = itemCount();
    for (int32_t item = 0; item < count; ++item)
      send(LVM_SETITEMSTATE, static_cast<WPARAM>(item), selected(item) ? clearing.param() : selecting.param());
    return true;
  }

  // Calls visit(item, text) for items `first` to `last` with the text of column
  // `subItem`, until visit returns false. False when no buffer could be had
  // or the list view did not answer.
  template <class Visit>
  bool forEachText(int32_t first, int32_t last, int32_t subItem, Visit&& visit) const {
    ForeignBuffer text(foreignBuffers(), kItemTextCapacity, control_);
    ForeignBuffer record(foreignBuffers(), kRecordBufferSize, control_);
    if (!text || !record) return false;
    ItemRecordFields fields;
    fields.subItem = subItem;
    fields.text = text.address();
    fields.textCapacity = static_cast<int32_t>(kItemTextCapacity);
    std::string local(kItemTextCapacity, '\0');
    for (int32_t item = first; item <= last; ++item) {
      // Written anew for each item: the control may point the record's text
      // field at its own copy.
      local.assign(kItemTextCapacity, '\0');
      if (!writeRecord(record, fields) || !text.write(local.data(), local.size())) return false;
      if (!sendToControl(control_, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), record.param()) ||
          !text.read(local.data(), local.size()))
        return false;
      local.back() = '\0';
      if (!visit(item, std::string_view(local.c_str()))) break;
    }
    return true;
  }

 private:
  static ItemRecordFields selectionFields(bool on) {
    ItemRecordFields fields;
    fields.state = on ? LVIS_SELECTED : 0;
    fields.stateMask = LVIS_SELECTED;
    return fields;
  }
  bool writeRecord(ForeignBuffer& record, const ItemRecordFields& fields) const {
    const auto bytes = encodeItemRecord(record.thirtyTwoBit() ? kItemRecord32 : kItemRecord64, fields);
    return record.write(bytes.data(), bytes.size());
  }

  HWND control_;
};

struct ListCommand {
  BuiltinCall& call;
  ListView view;
  int32_t option1;
  int32_t option2;

  int selectRange(bool on) {
    const int32_t last = option2 == 0 ? option1 : option2;
    return view.select(option1, last, on) ? 0 : call.failText(1);
  }
};

int getItemCount(ListCommand& c) {
  c.call.result.setInt32(c.view.itemCount());
  return 0;
}

int getSubItemCount(ListCommand& c) {
  c.call.result.setInt32(c.view.columnCount());
  return 0;
}

int getText(ListCommand& c) {
  std::string found;
  if (!c.view.forEachText(c.option1, c.option1, c.option2, [&](int32_t, std::string_view text) {
        found = text;
        return false;
      }))
    return c.call.failText(1);
  c.call.result.setString(found);
  return 0;
}

int getSelectedCount(ListCommand& c) {
  c.call.result.setInt32(std::max(c.view.send(LVM_GETSELECTEDCOUNT), 0));
  return 0;
}

int isSelected(ListCommand& c) {
  c.call.result.setInt32(c.view.selected(c.option1) ? 1 : 0);
  return 0;
}

int selectAll(ListCommand& c) { return c.view.select(-1, -1, true) ? 0 : c.call.failText(1); }
int selectClear(ListCommand& c) { return c.view.select(-1, -1, false) ? 0 : c.call.failText(1); }
int selectItems(ListCommand& c) { return c.selectRange(true); }
int deselectItems(ListCommand& c) { return c.selectRange(false); }

int selectInvert(ListCommand& c) { return c.view.invertSelection() ? 0 : c.call.failText(1); }

// The selected items' indexes in ascending order: all, joined by "|", when
// option 1 is set, else the first.
int getSelected(ListCommand& c) {
  std::string indexes;
  for (int32_t item = c.view.send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED); item >= 0;
       item = c.view.send(LVM_GETNEXTITEM, static_cast<WPARAM>(item), LVNI_SELECTED)) {
    if (!indexes.empty()) indexes += '|';
    indexes += std::to_string(item);
    if (c.option1 == 0) break;
  }
  c.call.result.setString(indexes);
  return 0;
}

int findItem(ListCommand& c) {
  const std::string wanted(c.call.args.textOr(4, ""));
  int32_t match = -1;
  if (!c.view.forEachText(0, c.view.itemCount() - 1, c.option2, [&](int32_t item, std::string_view text) {
        if (!equalsNoCase(text, wanted)) return true;
        match = item;
        return false;
      }))
    return c.call.failText(1);
  c.call.result.setInt32(match);
  return 0;
}

// Only the shell's folder view changes its view on command.
int viewChange(ListCommand& c) {
  HWND parent = GetParent(c.view.handle());
  std::string buffer;
  if (!parent || readClassName(parent, buffer, 255) != "SHELLDLL_DefView") return 0;
  constexpr struct {
    std::string_view name;
    WPARAM command;
  } kViews[] = {{"largeicons", 28713}, {"details", 28716}, {"smallicons", 28714}, {"list", 28715}};
  const std::string_view wanted = c.call.args.textOr(4, "");
  for (const auto& view : kViews)
    if (equalsNoCase(wanted, view.name)) sendToControl(parent, WM_COMMAND, view.command);
  return 0;
}

struct Command {
  std::string_view name;
  int (*run)(ListCommand&);
};

constexpr Command kCommands[] = {
    {"GetItemCount", &getItemCount},     {"GetSubItemCount", &getSubItemCount},
    {"GetText", &getText},               {"GetSelectedCount", &getSelectedCount},
    {"IsSelected", &isSelected},         {"SelectAll", &selectAll},
    {"SelectClear", &selectClear},       {"Select", &selectItems},
    {"DeSelect", &deselectItems},        {"SelectInvert", &selectInvert},
    {"GetSelected", &getSelected},       {"FindItem", &findItem},
    {"ViewChange", &viewChange},
};

}  // namespace

int controlListView(BuiltinCall& call) {
  const auto found = locateControl(call);
  if (!found) return call.fail(1, 1);
  ListCommand command{call, ListView(found->control), call.args.intOr(4, 0), call.args.intOr(5, 0)};
  const std::string_view name = call.args[3].toText();
  for (const Command& entry : kCommands)
    if (equalsNoCase(name, entry.name)) return entry.run(command);
  return command.call.failText(1);
}

}  // namespace wexlar
