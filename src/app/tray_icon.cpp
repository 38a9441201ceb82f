/*
 * Keeps the tray icon's owner, image and tip, and builds each shell request from them; shown_
 * gates every shell call, so a hidden icon is never modified.
 */
#include "app/tray_icon.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>

namespace wexlar {

NOTIFYICONDATAA TrayIcon::data(UINT flags) const {
  NOTIFYICONDATAA nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = owner_;
  nid.uID = kIconId;
  nid.uFlags = flags;
  nid.uCallbackMessage = kCallbackMessage;
  nid.hIcon = image_;
  // The tip is cut to 63 characters, or to the field's room less one, leaving space for the
  // terminating zero.
  std::size_t n = std::min(tip_.size(), std::min(kMaxTipLength, sizeof nid.szTip - 1));
  std::memcpy(nid.szTip, tip_.data(), n);
  nid.szTip[n] = '\0';
  return nid;
}

bool TrayIcon::show(HWND owner, HICON icon, const std::string& tip) {
  if (shown_) return true;
  owner_ = owner;
  image_ = icon;
  tip_ = tip.substr(0, kMaxTipLength);
  NOTIFYICONDATAA nid = data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
  // shown_ follows the shell's answer, so a failed add lets a later show try again.
  shown_ = Shell_NotifyIconA(NIM_ADD, &nid) != FALSE;
  return shown_;
}

void TrayIcon::hide() {
  if (!shown_) return;
  NOTIFYICONDATAA nid = data(0);
  Shell_NotifyIconA(NIM_DELETE, &nid);
  shown_ = false;
}

void TrayIcon::setTip(const std::string& tip) {
  tip_ = tip.substr(0, kMaxTipLength);
  if (!shown_) return;
  NOTIFYICONDATAA nid = data(NIF_TIP);
  Shell_NotifyIconA(NIM_MODIFY, &nid);
}

void TrayIcon::setImage(HICON icon) {
  image_ = icon;
  if (!shown_) return;
  NOTIFYICONDATAA nid = data(NIF_ICON);
  Shell_NotifyIconA(NIM_MODIFY, &nid);
}

void TrayIcon::restore() {
  if (!shown_) return;
  NOTIFYICONDATAA nid = data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
  // Deletes, then adds with the stored fields, so the icon comes back on a new taskbar.
  Shell_NotifyIconA(NIM_DELETE, &nid);
  Shell_NotifyIconA(NIM_ADD, &nid);
}

}  // namespace wexlar
