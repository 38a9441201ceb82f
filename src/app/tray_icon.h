#pragma once
// The runner's icon in the notification area: add, remove, tip and image.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace wexlar {

class TrayIcon {
 public:
  static constexpr UINT kCallbackMessage = WM_USER + 1;
  static constexpr UINT kIconId = 1;
  static constexpr std::size_t kMaxTipLength = 63;

  // Adds the icon unless it is shown already; returns whether it is shown now.
  bool show(HWND owner, HICON icon, const std::string& tip);
  void hide();
  // Sets the tip, cut to 63 characters.
  void setTip(const std::string& tip);
  void setImage(HICON icon);
  // The taskbar was re-created: add the icon again if it was shown.
  void restore();

  bool shown() const { return shown_; }
  HICON image() const { return image_; }

 private:
  NOTIFYICONDATAA data(UINT flags) const;

  HWND owner_ = nullptr;
  HICON image_ = nullptr;
  std::string tip_;
  bool shown_ = false;
};

}  // namespace wexlar
