// The least a desktop program does: registers a class, makes a window and
// destroys it. `./wexlar bench` times its start against the runner's with an
// empty script, so the runner's own start-up cost shows on its own.
#include <windows.h>

namespace {

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = windowProc;
  wc.hInstance = instance;
  wc.lpszClassName = "Wexlar bare window";
  if (!RegisterClassExA(&wc)) return 1;
  HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                300, 100, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  DestroyWindow(window);
  return 0;
}
