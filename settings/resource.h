// Resource ids of the settings program (shared by the resource script and the code).
#pragma once
#define IDD_Q9SETTING_DIALOG 102
#define IDR_MAINFRAME 145
