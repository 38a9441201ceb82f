#pragma once
// The passive windows a script shows while it keeps running: one splash
// window (text or picture), one progress window, one tooltip. Each new one of
// a kind replaces the previous; all go at process exit at the latest.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace wexlar {

// The class of the splash and progress windows: the main window's class.
inline constexpr const char* kPopupClassName = "Wexlar v3";

struct SplashRequest {
  std::string_view title;
  int32_t width = 500, height = 400;  // client size
  int32_t left = -1, top = -1;        // -1: centred on the desktop
  int32_t options = -1;               // -1: none
  std::string_view text;              // text mode
  std::string_view fontName;          // empty: the default GUI font's face
  int32_t fontSize = 12;
  int32_t fontWeight = 400;
};

// Removes any splash window.
void closeSplash();
// Shows a text splash owned by `owner`.
void showTextSplash(HWND owner, const SplashRequest& request);
// Shows a picture splash; false when the file is no picture (the window
// stays up, empty).
bool showImageSplash(HWND owner, const SplashRequest& request, std::string_view imagePath);

struct ProgressRequest {
  std::string_view title, mainText, subText;
  int32_t left = -1, top = -1;  // -1: centred in the work area
  int32_t options = -1;
};
void closeProgress();
void showProgress(HWND owner, const ProgressRequest& request);
// Sets the bar (0..100; other values leave it), the sub line when `subText`
// is not empty, the main line whenever `mainText` is given.
void setProgress(int32_t percent, std::string_view subText, const std::string* mainText);

// Shows `text` at the screen point (x, y) in the tooltip, made on first use.
void showToolTip(std::string_view text, int32_t x, int32_t y);

// The splash, progress and tooltip windows, for tests (nullptr when none).
HWND splashWindow();
HWND progressWindow();
HWND toolTipWindow();

}  // namespace wexlar
