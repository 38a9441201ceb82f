// Splash, progress and tooltip windows. The splash and progress windows are
// owned by the main window and so also go with it; the process-wide owners
// below destroy whatever is left at exit.
#include "gui/popup_windows.h"

#include <commctrl.h>

#include "gui/picture_file.h"
#include "platform/gdi_handles.h"

namespace wexlar {

namespace {

constexpr DWORD kPopupStyle = WS_POPUP | WS_DISABLED | WS_CAPTION;
constexpr int kProgressClientWidth = 300, kProgressClientHeight = 100;
constexpr int kFaceCapacity = 64;

// A window of ours, destroyed with its owner object.
class OwnedWindow {
 public:
  OwnedWindow() = default;
  ~OwnedWindow() { reset(); }
  OwnedWindow(const OwnedWindow&) = delete;
  OwnedWindow& operator=(const OwnedWindow&) = delete;
  HWND get() const { return window_; }
  void reset(HWND window = nullptr) {
    // IsWindow guards the case where the window is already gone, for example destroyed along with
    // its owning main window, so the handle is not destroyed twice; passing a new handle first
    // destroys the one held.
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    window_ = window;
  }

 private:
  HWND window_ = nullptr;
};

struct SplashState {
  OwnedWindow window;
  UniqueFont font;             // the text's font, freed after the window in close()
  ComPtr<IPicture> picture;    // holds the shown bitmap
  // The window goes first because its static child still uses the font given by WM_SETFONT and the
  // picture's bitmap given by STM_SETIMAGE, so both must outlive it.
  void close() {
    window.reset();
    font.reset();
    picture.reset();
  }
  ~SplashState() { close(); }
};

struct ProgressState {
  OwnedWindow window;
  HWND bar = nullptr, mainLine = nullptr, subLine = nullptr;
  UniqueFont mainFont;
  // The three child handles are destroyed with their parent window, so here they are only cleared;
  // the font is released after the window that uses it.
  void close() {
    window.reset();
    bar = mainLine = subLine = nullptr;
    mainFont.reset();
  }
  ~ProgressState() { close(); }
};

SplashState& splash() {
  static SplashState state;
  return state;
}
ProgressState& progress() {
  static ProgressState state;
  return state;
}
OwnedWindow& toolTip() {
  static OwnedWindow window;
  return window;
}

void initCommonControls() {
  // ICC_PROGRESS_CLASS registers the progress bar class and ICC_BAR_CLASSES the tooltip class;
  // both creators call this before making those controls.
  INITCOMMONCONTROLSEX init{sizeof init, ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
  InitCommonControlsEx(&init);
}

std::string defaultGuiFace() {
  // The buffer is zero-filled and read with one byte less than its capacity, so the face stays
  // null-terminated; with no display DC the empty string is returned.
  char face[kFaceCapacity] = {};
  if (HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr)) {
    UniqueMemoryDc dc(display);
    HGDIOBJ previous = SelectObject(dc.get(), GetStockObject(DEFAULT_GUI_FONT));
    GetTextFaceA(dc.get(), kFaceCapacity - 1, face);
    SelectObject(dc.get(), previous);
  }
  return face;
}

UniqueFont makeFont(int points, int weight, const std::string& face) {
  WindowDc screen(nullptr);
  // Without a screen DC, 96 pixels per inch is assumed. The negative height asks for a character
  // height rather than a cell height: 12 points at 96 pixels per inch gives 96 * 12 / -72 = -16.
  const int pixelsPerInch = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
  return UniqueFont(CreateFontA(pixelsPerInch * points / -72, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, face.c_str()));
}

// Creates a popup of the main class whose client area is width × height at
// (left, top), outer size from the style.
HWND createPopup(HWND owner, std::string_view title, DWORD style, DWORD exStyle, int left, int top, int width,
                 int height) {
  // AdjustWindowRectEx grows the rectangle by the frame and caption that style and exStyle add, so
  // the difference of its edges is the outer size whose client area is exactly width × height.
  RECT outer{0, 0, width, height};
  AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  const std::string caption(title);
  return CreateWindowExA(exStyle, kPopupClassName, caption.c_str(), style, left, top, outer.right - outer.left,
                         outer.bottom - outer.top, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
}

struct SplashFrame {
  HWND window = nullptr;
  RECT client{};
};

SplashFrame createSplashFrame(HWND owner, const SplashRequest& request, DWORD& textStyle, bool textMode) {
  DWORD style = kPopupStyle;
  DWORD exStyle = WS_EX_TOPMOST;
  const int32_t options = request.options;
  // options is a bit set, and -1 keeps every default. Bit 8 right-aligns the text, and bit 4 then
  // turns right into centred and anything else into left: options 12 centres, options 4
  // left-aligns the default centred text.
  if (options != -1) {
    if (textMode) {
      if (options & 8) textStyle = (textStyle & ~SS_TYPEMASK) | SS_RIGHT;
      if (options & 4) {
        const DWORD alignment = textStyle & SS_TYPEMASK;
        textStyle = (textStyle & ~SS_TYPEMASK) | (alignment == SS_RIGHT ? SS_CENTER : SS_LEFT);
      }
    }
    // Bit 2 drops topmost, and bit 1 swaps the caption for a thin border. Bit 16 flips
    // WS_DISABLED, which kPopupStyle sets, so it makes the window enabled.
    if (options & 2) exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    if (options & 1) style = (style & ~WS_CAPTION) | WS_BORDER;
    if (options & 16) style ^= WS_DISABLED;
  }
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  // Centring uses the client size, not the outer size: a desktop 1920 wide and width 500 give left
  // = (1920 - 500) / 2 = 710.
  const int left = request.left != -1 ? request.left : (desktop.right - request.width) / 2;
  const int top = request.top != -1 ? request.top : (desktop.bottom - request.height) / 2;
  SplashFrame frame;
  frame.window = createPopup(owner, request.title, style, exStyle, left, top, request.width, request.height);
  if (frame.window) GetClientRect(frame.window, &frame.client);
  return frame;
}

}  // namespace

void closeSplash() { splash().close(); }

void showTextSplash(HWND owner, const SplashRequest& request) {
  // Closing first keeps a single splash, so a second show replaces the first.
  closeSplash();
  DWORD textStyle = WS_CHILD | WS_VISIBLE | SS_CENTER;
  const SplashFrame frame = createSplashFrame(owner, request, textStyle, true);
  if (!frame.window) return;
  SplashState& state = splash();
  // Ownership is taken right after creation so the window is destroyed later even when the label
  // or font below fail.
  state.window.reset(frame.window);
  const std::string text(request.text);
  HWND label = CreateWindowExA(0, "static", text.c_str(), textStyle, 0, 0, frame.client.right, frame.client.bottom,
                               frame.window, nullptr, GetModuleHandleA(nullptr), nullptr);
  // A given face is cut to 63 bytes, the same room defaultGuiFace reads into.
  const std::string face = request.fontName.empty() ? defaultGuiFace()
                                                    : std::string(request.fontName.substr(0, kFaceCapacity - 1));
  // Sizes below 6 fall back to 12 and weights outside 0..1000 fall back to 400: fontSize 4 gives
  // 12 points, and weight 1200 gives 400.
  const int size = request.fontSize >= 6 ? request.fontSize : 12;
  const int weight = request.fontWeight >= 0 && request.fontWeight <= 1000 ? request.fontWeight : 400;
  state.font = makeFont(size, weight, face);
  if (label && state.font) SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(state.font.get()), TRUE);
  // The popup was made without WS_VISIBLE; SW_SHOWNOACTIVATE shows it without activating it.
  ShowWindow(frame.window, SW_SHOWNOACTIVATE);
}

bool showImageSplash(HWND owner, const SplashRequest& request, std::string_view imagePath) {
  closeSplash();
  DWORD unusedTextStyle = 0;
  const SplashFrame frame = createSplashFrame(owner, request, unusedTextStyle, false);
  if (!frame.window) return true;
  SplashState& state = splash();
  state.window.reset(frame.window);
  HWND image = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, frame.client.right,
                               frame.client.bottom, frame.window, nullptr, GetModuleHandleA(nullptr), nullptr);
  // Keeping the picture in the state keeps its bitmap alive for as long as the static shows it.
  state.picture = loadPictureFile(imagePath).picture;
  HBITMAP bitmap = state.picture ? pictureBitmap(*state.picture.get()) : nullptr;
  if (!bitmap) return false;
  SendMessageA(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  // A static with SS_BITMAP sizes itself to its bitmap on STM_SETIMAGE, so it is stretched back
  // over the client area here.
  SetWindowPos(image, nullptr, 0, 0, frame.client.right, frame.client.bottom, SWP_NOZORDER | SWP_FRAMECHANGED);
  ShowWindow(frame.window, SW_SHOWNOACTIVATE);
  return true;
}

void closeProgress() { progress().close(); }

void showProgress(HWND owner, const ProgressRequest& request) {
  closeProgress();
  initCommonControls();
  DWORD style = kPopupStyle;
  DWORD exStyle = WS_EX_TOPMOST;
  if (request.options != -1) {
    // Bit 1 leaves a plain popup with neither caption nor border; bits 2 and 16 act as they do for
    // the splash.
    if (request.options & 1) style = WS_POPUP | WS_DISABLED;
    if (request.options & 2) exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    if (request.options & 16) style ^= WS_DISABLED;
  }
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // Centred by client size in the work area, which leaves out the taskbar: a work area 1920 wide
  // gives (1920 - 300) / 2 = 810.
  const int left = request.left != -1 ? request.left : (work.right - kProgressClientWidth) / 2;
  const int top = request.top != -1 ? request.top : (work.bottom - kProgressClientHeight) / 2;
  HWND window =
      createPopup(owner, request.title, style, exStyle, left, top, kProgressClientWidth, kProgressClientHeight);
  if (!window) return;
  ProgressState& state = progress();
  state.window.reset(window);
  RECT client{};
  GetClientRect(window, &client);
  const int cw = client.right;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HFONT guiFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));

  const std::string mainText(request.mainText), subText(request.subText);
  // Child positions come from the client width cw. With the 300-pixel client that is x 19 for the
  // main line, 20 for the bar and 20 for the sub line, and the parent clips the 1280-pixel widths.
  state.mainLine = CreateWindowExA(0, "static", mainText.c_str(), WS_CHILD | WS_VISIBLE, cw - 281, 4, 1280, 24,
                                   window, nullptr, instance, nullptr);
  // The main line gets its own 10-point semibold font, owned by the state; the sub line uses the
  // stock GUI font, which needs no freeing.
  state.mainFont = makeFont(10, FW_SEMIBOLD, defaultGuiFace());
  if (state.mainLine && state.mainFont)
    SendMessageA(state.mainLine, WM_SETFONT, reinterpret_cast<WPARAM>(state.mainFont.get()), TRUE);
  state.bar = CreateWindowExA(WS_EX_CLIENTEDGE, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | PBS_SMOOTH,
                              (cw - 260) / 2, 30, 260, 20, window, nullptr, instance, nullptr);
  if (state.bar) {
    // The bar runs from 0 to 100 so setProgress can pass a percentage straight through.
    SendMessageA(state.bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendMessageA(state.bar, PBM_SETSTEP, 1, 0);
  }
  state.subLine = CreateWindowExA(0, "static", subText.c_str(), WS_CHILD | WS_VISIBLE, cw - 280, 55, 1280, 50,
                                  window, nullptr, instance, nullptr);
  if (state.subLine) SendMessageA(state.subLine, WM_SETFONT, reinterpret_cast<WPARAM>(guiFont), TRUE);
  ShowWindow(window, SW_SHOWNOACTIVATE);
}

void setProgress(int32_t percent, std::string_view subText, const std::string* mainText) {
  ProgressState& state = progress();
  if (!state.window.get()) return;
  if (percent >= 0 && percent <= 100) SendMessageA(state.bar, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
  // The view is copied into a string because SetWindowTextA needs null-terminated text.
  if (!subText.empty()) SetWindowTextA(state.subLine, std::string(subText).c_str());
  if (mainText) SetWindowTextA(state.mainLine, mainText->c_str());
}

void showToolTip(std::string_view text, int32_t x, int32_t y) {
  // lpszText needs a writable null-terminated buffer, so the view is copied; it only has to live
  // until the messages below return.
  std::string tipText(text);
  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  // TTF_TRACK lets messages place and show the tip, and TTF_ABSOLUTE puts it at the given point
  // instead of at an offset from it.
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.lpszText = tipText.data();
  OwnedWindow& tip = toolTip();
  // The tooltip window is reused: later calls only change its text, and the first call also
  // registers the tool.
  if (tip.get()) {
    SendMessageA(tip.get(), TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
  } else {
    initCommonControls();
    HWND window = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window) return;
    tip.reset(window);
    SendMessageA(window, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    // A maximum width lets the tooltip break text over several lines, here up to the desktop's
    // width.
    SendMessageA(window, TTM_SETMAXTIPWIDTH, 0, desktop.right - desktop.left);
  }
  // Each coordinate is packed into 16 bits. The position is set before activation so the tip
  // appears at the new point.
  SendMessageA(tip.get(), TTM_TRACKPOSITION, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  SendMessageA(tip.get(), TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

HWND splashWindow() { return splash().window.get(); }
HWND progressWindow() { return progress().window.get(); }
HWND toolTipWindow() { return toolTip().get(); }

}  // namespace wexlar
