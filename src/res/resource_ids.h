#pragma once
// Resource identifiers of the runner (shared by the .rc files and the code).
#define IDS_ERROR_CAPTION 101
#define IDS_FIRST_MESSAGE 101
#define IDS_LAST_MESSAGE 168
#define IDR_TRAY_MENU 166
#define IDM_TRAY_PAUSE 167
#define IDM_TRAY_EXIT 168
#define IDI_MAIN 161
#define IDI_PAUSED 164
#define IDD_INPUTBOX 1000
#define IDC_INPUTBOX_EDIT 1001
#define IDC_INPUTBOX_PROMPT 1002
